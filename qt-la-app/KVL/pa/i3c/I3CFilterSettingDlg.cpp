#include "pa/i3c/I3CFilterSettingDlg.h"

#include <QComboBox>
#include <QFont>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

struct CommandRange {
  int first;
  int last;
  const char* name;
};

// The filter's own command names (they differ from the report's in 08h
// and the debug ranges).
const CommandRange kCommands[] = {
    {0x00, 0x00, "ENEC"},
    {0x01, 0x01, "DISEC"},
    {0x06, 0x06, "RSTDAA"},
    {0x07, 0x07, "ENTDAA"},
    {0x08, 0x08, "DEFSLVS"},
    {0x09, 0x09, "SETMWL"},
    {0x0A, 0x0A, "SETMRL"},
    {0x0B, 0x0B, "ENTTM"},
    {0x0C, 0x0C, "SETBUSCON"},
    {0x0D, 0x11, "MIPI Reserved"},
    {0x12, 0x12, "ENDXFER"},
    {0x13, 0x1F, "MIPI Reserved"},
    {0x28, 0x28, "SETXTIME"},
    {0x29, 0x29, "SETAASA"},
    {0x2A, 0x2A, "RSTACT"},
    {0x2B, 0x2B, "DEFGRPA"},
    {0x2C, 0x2C, "RSTGRPA"},
    {0x2D, 0x2D, "MLANE"},
    {0x2E, 0x48, "MIPI Sensor WG Reserved"},
    {0x49, 0x57, "MIPI Reserved for other WG's"},
    {0x58, 0x5B, "MIPI Debug WG Reserved"},
    {0x5C, 0x60, "MIPI RIO WG Reserved"},
    {0x61, 0x7F, "Vendor Extension"},
    {0x80, 0x80, "ENEC"},
    {0x81, 0x81, "DISEC"},
    {0x86, 0x86, "RSTDAA"},
    {0x87, 0x87, "SETDASA"},
    {0x88, 0x88, "SETNEWDA"},
    {0x89, 0x89, "SETMWL"},
    {0x8A, 0x8A, "SETMRL"},
    {0x8B, 0x8B, "GETMWL"},
    {0x8C, 0x8C, "GETMRL"},
    {0x8D, 0x8D, "GETPID"},
    {0x8E, 0x8E, "GETBCR"},
    {0x8F, 0x8F, "GETDCR"},
    {0x90, 0x90, "GETSTATUS"},
    {0x91, 0x91, "GETACCCR"},
    {0x92, 0x92, "ENDXFER"},
    {0x93, 0x93, "SETBRGTGT"},
    {0x94, 0x94, "GETMXDS"},
    {0x95, 0x95, "GETCAPS"},
    {0x96, 0x96, "SETROUTE"},
    {0x97, 0x97, "D2DXFER"},
    {0x98, 0x98, "SETXTIME"},
    {0x99, 0x99, "GETXTIME"},
    {0x9A, 0x9A, "RSTACT"},
    {0x9B, 0x9B, "SETGRPA"},
    {0x9C, 0x9C, "RSTGRPA"},
    {0x9D, 0x9D, "MLANE"},
    {0x9E, 0xBF, "MIPI Sensor WG Reserved"},
    {0xC0, 0xD6, "MIPI Reserved for other WG's"},
    {0xD7, 0xDA, "MIPI Debug WG Reserved"},
    {0xDB, 0xDF, "MIPI RIO WG Reserved"},
    {0xE0, 0xFE, "Vendor Extension"},
    {0xFF, 0xFF, "MIPI Sensor WG Reserved"},
};

QString CommandName(int code) {
  if ((code >= 0x02 && code <= 0x05) || (code >= 0x82 && code <= 0x85))
    return QStringLiteral("ENTAS%1").arg((code & 0x7F) - 2);
  if (code >= 0x20 && code <= 0x27) return QStringLiteral("ENTHDR%1").arg(code - 0x20);
  for (const CommandRange& r : kCommands)
    if (code >= r.first && code <= r.last) return QString::fromLatin1(r.name);
  return QString();
}

}  // namespace

const QStringList& I3CFilterSettingDlg::FrameTexts() {
  static const QStringList texts = {
      QStringLiteral("---"),
      QStringLiteral("Legacy_I2C_Message"),
      QStringLiteral("Typical_I3C_SDR_Message"),
      QStringLiteral("I3C_SDR_Broadcast_Message"),
      QStringLiteral("I3C_SDR_Direct_Message"),
      QStringLiteral("I3C_HDR_Mode"),
  };
  return texts;
}

const QStringList& I3CFilterSettingDlg::CommandTexts() {
  static const QStringList texts = [] {
    QStringList t{QStringLiteral("---")};
    for (int code = 0; code < 256; ++code)
      t << QString::number(code, 16).rightJustified(2, QLatin1Char('0')).toUpper() + QStringLiteral("h ") +
               CommandName(code);
    return t;
  }();
  return texts;
}

I3CFilterSettingDlg::I3CFilterSettingDlg(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("I3CFilterSettingDlg"));
  setWindowTitle(QStringLiteral("Dialog"));
  const QFont arial9(QStringLiteral("Arial"), 9);
  auto* layout = new QVBoxLayout(this);
  groupBox = new QGroupBox(tr("Frame"), this);
  groupBox->setObjectName(QStringLiteral("groupBox"));
  groupBox->setFont(arial9);
  cbFrameFilter = new QComboBox(groupBox);
  cbFrameFilter->setObjectName(QStringLiteral("cbFrameFilter"));
  cbFrameFilter->setFont(arial9);
  (new QVBoxLayout(groupBox))->addWidget(cbFrameFilter);
  groupBox_2 = new QGroupBox(tr("Command(h)"), this);
  groupBox_2->setObjectName(QStringLiteral("groupBox_2"));
  groupBox_2->setFont(arial9);
  cbCmdFilter = new QComboBox(groupBox_2);
  cbCmdFilter->setObjectName(QStringLiteral("cbCmdFilter"));
  cbCmdFilter->setFont(arial9);
  (new QVBoxLayout(groupBox_2))->addWidget(cbCmdFilter);
  auto* line = new QFrame(this);
  line->setObjectName(QStringLiteral("line"));
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  bnOK = new QPushButton(QIcon(QStringLiteral(":/icon/res/XWT_BTN_OK.png")), tr("OK"), this);
  bnOK->setObjectName(QStringLiteral("bnOK"));
  bnCancel = new QPushButton(QIcon(QStringLiteral(":/icon/res/XWT_BTN_CANCEL.png")), tr("Cancel"), this);
  bnCancel->setObjectName(QStringLiteral("bnCancel"));
  for (QWidget* w :
       {static_cast<QWidget*>(line), static_cast<QWidget*>(bnOK), static_cast<QWidget*>(bnCancel)})
    w->setFont(QFont(QStringLiteral("Arial")));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(bnOK);
  buttons->addWidget(bnCancel);
  layout->addWidget(groupBox);
  layout->addWidget(groupBox_2);
  layout->addWidget(line);
  layout->addLayout(buttons);
  cbFrameFilter->addItems(FrameTexts());
  cbCmdFilter->addItems(CommandTexts());
  connect(bnOK, &QPushButton::clicked, this, &I3CFilterSettingDlg::on_bnOK_clicked);
  connect(bnCancel, &QPushButton::clicked, this, &I3CFilterSettingDlg::on_bnCancel_clicked);
}

void I3CFilterSettingDlg::on_bnOK_clicked() {
  frameIndex = cbFrameFilter->currentIndex();
  commandIndex = cbCmdFilter->currentIndex();
  accept();
}

void I3CFilterSettingDlg::on_bnCancel_clicked() { reject(); }
