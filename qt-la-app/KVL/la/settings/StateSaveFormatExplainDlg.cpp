#include "la/settings/StateSaveFormatExplainDlg.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "widgets/WidgetResources.h"
#include "core/WorkDirectories.h"

StateSaveFormatExplainDlg::StateSaveFormatExplainDlg(QWidget* parent) : QDialog(parent) {
  InitWidgetResources();
  setWindowTitle(tr("State Save File Format"));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  setFont(QFont(QStringLiteral("Arial")));
  resize(507, 541);
  auto* v = new QVBoxLayout(this);
  auto* label =
      new QLabel(tr("State waveform will be saved to Working Directory with binary file format."), this);
  label->setObjectName(QStringLiteral("label"));
  v->addWidget(label);
  auto* label3 = new QLabel(tr("Current Working Directory"), this);
  label3->setObjectName(QStringLiteral("label_3"));
  v->addWidget(label3);
  auto* dir = new QLabel(GetWorkingDirectory(), this);
  dir->setObjectName(QStringLiteral("lbWorkDir"));
  dir->setIndent(10);
  v->addWidget(dir);
  v->addStretch();
  const struct {
    const char* box;
    const char* label;
    int channels;
    const char* title;
  } groups[] = {
      {"groupBox", "lb16Channel", 16, "16-Channel Format"},
      {"groupBox_2", "lb32Channel", 32, "32-Channel Format"},
      {"groupBox_3", "lb64Channel", 64, "64-Channel Format"},
      {"groupBox_4", "lb128Channel", 128, "128-Channel Format"},
  };
  for (const auto& g : groups) {
    auto* box = new QGroupBox(tr(g.title), this);
    box->setObjectName(QString::fromLatin1(g.box));
    auto* bl = new QVBoxLayout(box);
    auto* pic = new QLabel(box);
    pic->setObjectName(QString::fromLatin1(g.label));
    pic->setPixmap(ExplainPixmap(g.channels));
    bl->addWidget(pic);
    v->addWidget(box);
  }
  auto* row = new QHBoxLayout;
  row->addStretch();
  auto* ok = new QPushButton(QIcon(QStringLiteral(":/icon/res/XWT_BTN_OK.png")), tr("OK"), this);
  ok->setObjectName(QStringLiteral("bnOK"));
  row->addWidget(ok);
  v->addLayout(row);
  QMetaObject::connectSlotsByName(this);
}

QByteArray StateSaveFormatExplainDlg::ExampleBytes(int channelCount) {
  QByteArray bytes(80, '\0');
  const int stride = std::max(1, channelCount / 8);
  int k = 1;
  for (int p = 0; p < 80; p += stride) bytes[p] = char(k++);
  return bytes;
}

QPixmap StateSaveFormatExplainDlg::ExplainPixmap(int channelCount) {
  const QFont font(QStringLiteral("Arial"), 9);
  const QFontMetrics fm(font);
  const int w = fm.horizontalAdvance(QLatin1Char('0'));
  const int h = fm.height();
  const QByteArray bytes = ExampleBytes(channelCount);
  QPixmap pixmap(57 * w + 40, 5 * h + 20);
  pixmap.fill(Qt::white);
  QPainter p(&pixmap);
  p.setFont(font);
  const QColor colours[5] = {Qt::red, Qt::blue, Qt::green, QColor(255, 127, 39), QColor(128, 128, 255)};
  int nonZero = 0;
  for (int r = 0; r < 5; ++r) {
    const int y = 10 + r * h;
    p.setPen(Qt::black);
    p.drawText(QRect(10, y, 9 * w, h), Qt::AlignLeft | Qt::AlignVCenter,
               QString::asprintf("%08Xh:", unsigned(16 * r)));
    for (int c = 0; c < 16; ++c) {
      const uint8_t b = uint8_t(bytes[16 * r + c]);
      if (b) ++nonZero;
      p.setPen(colours[nonZero % 5]);
      p.drawText(QRect(9 * w + 30 + c * 3 * w, y, 3 * w, h), Qt::AlignLeft | Qt::AlignVCenter,
                 QString::asprintf("%02X", b));
    }
  }
  return pixmap;
}

void StateSaveFormatExplainDlg::on_bnOK_clicked() { accept(); }
