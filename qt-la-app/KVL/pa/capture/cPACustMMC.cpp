#include "pa/capture/cPACustMMC.h"

#include "pa/capture/EmmcProbePositions.h"
#include "pa/capture/PASignalDefaultTables.h"
#include "pa/capture/PaCaptureResources.h"
#include "pa/capture/cSetQGraphImg.h"
#include "widgets/cThresWidget.h"

#include <QComboBox>
#include <QEvent>
#include <QGraphicsView>
#include <QGridLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

namespace {

const QString kNone = QStringLiteral("---");

const QStringList& PagePictures() {
  static const QStringList pictures = {QStringLiteral(":/image/res/XRN/Cust_eMMC.png")};
  return pictures;
}

// The position whose LA channel carries channel (a slot A channel counts as
// the same line of slot B), or -1.
int PositionOfChannel(int channel) {
  if (channel < 0 || channel >= 64) return -1;
  const int slotB = channel < 32 ? channel + 32 : channel;
  for (int p = 0; EmmcProbePositions[p].offset != 255; ++p) {
    if (EmmcProbePositions[p].offset + 32 == slotB) return p;
  }
  return -1;
}

int SignalIndexOfName(const QString& name) {
  for (const PASignalDefaultRow* row = EmmcDefaultTable; row->name[0] != 0; ++row) {
    if (name == QLatin1String(row->name)) return name == kNone ? -1 : row->index;
  }
  return -1;
}

}  // namespace

cPACustMMC::cPACustMMC(const PASignalMap& map, bool informationMode, QWidget* parent)
    : cCommonPACust(parent), m_map(map), m_informationMode(informationMode) {
  InitPaCaptureResources();
  BuildForm();
  RetranslateUi();
  for (int p = 0; p < kEmmcProbePositionCount; ++p) {
    QComboBox* combo = m_combos[p];
    if (m_informationMode) {
      combo->hide();
      auto* field = new QLineEdit(this);
      field->setObjectName(QStringLiteral("m_ED_Ch%1").arg(p, 2, 10, QLatin1Char('0')));
      field->setGeometry(combo->geometry());
      field->setFont(combo->font());
      field->setReadOnly(true);
      m_fields[p] = field;
    } else {
      for (const PASignalDefaultRow* row = EmmcDefaultTable; row->name[0] != 0; ++row)
        combo->addItem(QLatin1String(row->name));
      connect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] { update(); });
    }
  }
  // The information view shows the fixed wiring; there is nothing to clear.
  pushButton->setEnabled(!m_informationMode);
  LoadRecord();
  m_picture = new cSetQGraphImg(this, m_Image, PagePictures());
  m_picture->ShowPicture(0);
  m_thres = new cThresWidget(this);
  m_ThresGridLayout->addWidget(m_thres);
  m_thres->SetWidgetEnabled(true);
  m_thres->SetThresholdMode(3);
  m_thres->SetThreshold(m_map.header.threshold);
  QMetaObject::connectSlotsByName(this);
}

void cPACustMMC::BuildForm() {
  setObjectName(QStringLiteral("cPACustMMC"));
  resize(717, 587);
  m_Image = new QGraphicsView(this);
  m_Image->setObjectName(QStringLiteral("m_Image"));
  m_Image->setGeometry(23, 19, 551, 421);
  for (int p = 0; p < kEmmcProbePositionCount; ++p) {
    auto* combo = new QComboBox(this);
    combo->setObjectName(QStringLiteral("m_CB_Ch%1").arg(p, 2, 10, QLatin1Char('0')));
    combo->setGeometry(600, 20 + 35 * p, 101, 29);
    m_combos[p] = combo;
  }
  pushButton = new QPushButton(this);
  pushButton->setObjectName(QStringLiteral("pushButton"));
  pushButton->setGeometry(600, 450, 101, 28);
  auto* thresArea = new QWidget(this);
  thresArea->setObjectName(QStringLiteral("gridLayoutWidget"));
  thresArea->setGeometry(10, 440, 571, 141);
  m_ThresGridLayout = new QGridLayout(thresArea);
  m_ThresGridLayout->setObjectName(QStringLiteral("m_ThresGridLayout"));
  m_ThresGridLayout->setContentsMargins(0, 0, 0, 0);
}

void cPACustMMC::RetranslateUi() {
  setWindowTitle(tr("Custom defined eMMC Channles"));
  pushButton->setText(tr("Clear All"));
}

void cPACustMMC::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) RetranslateUi();
  QWidget::changeEvent(event);
}

void cPACustMMC::SetPositionText(int position, const QString& text) {
  if (m_informationMode)
    m_fields[position]->setText(text);
  else
    m_combos[position]->setCurrentText(text);
}

QString cPACustMMC::PositionText(int position) const {
  return m_informationMode ? m_fields[position]->text() : m_combos[position]->currentText();
}

void cPACustMMC::LoadRecord() {
  for (int p = 0; p < kEmmcProbePositionCount; ++p) SetPositionText(p, kNone);
  for (const PASignalDefaultRow* row = EmmcDefaultTable; row->name[0] != 0; ++row) {
    if (QLatin1String(row->name) == kNone) break;
    const int position = PositionOfChannel(m_map.map[row->index]);
    if (position >= 0) SetPositionText(position, QLatin1String(row->name));
  }
}

void cPACustMMC::SettingOK() {
  if (!m_informationMode) {
    for (const PASignalDefaultRow* row = EmmcDefaultTable; row->name[0] != 0; ++row) {
      if (QLatin1String(row->name) == kNone) break;
      m_map.map[row->index] = PASignalMap::kUnused;
    }
    for (int p = 0; p < kEmmcProbePositionCount; ++p) {
      const int index = SignalIndexOfName(PositionText(p));
      if (index >= 0) m_map.map[index] = qint16(EmmcProbePositions[p].offset + 32);
    }
  }
  m_map.header.threshold = m_thres->GetThreshold();
  close();
}

void cPACustMMC::SettingDefault() {
  if (m_informationMode) return;
  static const char* const kEmmcWiring[12] = {"CLK",  "DAT3", "---",  "DS",   "CMD",  "DAT2",
                                              "DAT1", "DAT7", "DAT6", "DAT5", "DAT4", "DAT0"};
  static const char* const kSd3Wiring[12] = {"---", "DAT1", "DAT0", "CLK", "---", "---",
                                             "CMD", "DAT3", "DAT2", "---", "---", "---"};
  const char* const* wiring = m_map.sdFlag == 0 ? kEmmcWiring : kSd3Wiring;
  for (int p = 0; p < kEmmcProbePositionCount; ++p) SetPositionText(p, QLatin1String(wiring[p]));
}

void cPACustMMC::on_pushButton_clicked() {
  for (int p = 0; p < kEmmcProbePositionCount; ++p) SetPositionText(p, kNone);
}

void cPACustMMC::paintEvent(QPaintEvent* event) {
  cCommonPACust::paintEvent(event);
  QPainter painter(this);
  painter.setPen(QPen(QColor(0, 133, 37), 4));
  for (int p = 0; p < kEmmcProbePositionCount; ++p) {
    if (PositionText(p) == kNone) continue;
    const QRect rect = m_combos[p]->geometry();
    const int y = rect.top() + rect.height() / 2;
    painter.drawLine(rect.left() - 30, y, rect.left(), y);
  }
}
