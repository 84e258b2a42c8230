#include "trigger/simple/SetupHold_Trigger.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>
#include <cstring>

#include "core/ValueFormat.h"
#include "trigger/level/TrigDialogButtons.h"
#include "trigger/record/LeBytes.h"
#include "trigger/record/SetupHoldCmd.h"
#include "trigger/simple/SetupHoldChManualSetup.h"
#include "widgets/ZqSpinBox.h"

SetupHold_Trigger::SetupHold_Trigger(const LaTrigRecord& record, int channelCount, bool naming,
                                     QWidget* parent)
    : VirtualSimpleTrig_UI(record, parent), m_channelCount(std::clamp(channelCount, 1, 256)) {
  BuildForm();
  for (ZqSpinBox* box : {m_clockSpin, m_fromSpin, m_toSpin}) {
    box->SkipPodA = naming;
    box->setRange(0, m_channelCount - 1);
    connect(box, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &SetupHold_Trigger::on_ChannelSelectChanged);
  }
  m_spSetupTime->setRange(0, SetupHoldCmd::kMaxWindowSamples);
  m_spHoldTime->setRange(0, SetupHoldCmd::kMaxWindowSamples);
  m_cbClkEdge->addItem(tr("Rising"), SetupHoldCmd::kEdgeRising);
  m_cbClkEdge->addItem(tr("Falling"), SetupHoldCmd::kEdgeFalling);
  m_cbClkEdge->addItem(tr("Either"), SetupHoldCmd::kEdgeEither);
  QMetaObject::connectSlotsByName(this);
  if (area()[SetupHoldCmd::kFlags] & SetupHoldCmd::kFlagStored)
    LoadFromRecord();
  else
    on_bnDefault_clicked();
}

void SetupHold_Trigger::BuildForm() {
  setObjectName(QStringLiteral("SetupHold_Trigger"));
  setFont(QFont(QStringLiteral("Arial"), 9));
  setWindowTitle(tr("Setup / Hold Violation"));
  setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::MSWindowsFixedSizeDialogHint);
  auto* outer = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(tr("Clock"), this), 0, 0);
  m_cbClkEdge = new QComboBox(this);
  m_cbClkEdge->setObjectName(QStringLiteral("cbClkEdge"));
  grid->addWidget(m_cbClkEdge, 0, 1);
  m_clockSpin = new ZqSpinBox(this);
  grid->addWidget(m_clockSpin, 0, 2);
  grid->addWidget(new QLabel(tr("Data"), this), 2, 0);
  m_lbSignal = new QLabel(tr("Detail"), this);
  m_lbSignal->setObjectName(QStringLiteral("lbSignal"));
  m_lbSignal->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  grid->addWidget(m_lbSignal, 2, 1, 1, 2);
  auto* frame = new QFrame(this);
  frame->setFrameShape(QFrame::Box);
  auto* frameLayout = new QGridLayout(frame);
  m_raQuickSetup = new QRadioButton(tr("Quick Setup"), frame);
  m_raQuickSetup->setObjectName(QStringLiteral("raQuickSetup"));
  m_fromSpin = new ZqSpinBox(frame);
  m_lbQuickTO = new QLabel(tr("to"), frame);
  m_lbQuickTO->setObjectName(QStringLiteral("lbQuickTO"));
  m_toSpin = new ZqSpinBox(frame);
  m_raManualSetup = new QRadioButton(tr("Manual Setup"), frame);
  m_raManualSetup->setObjectName(QStringLiteral("raManualSetup"));
  m_bnManualSetup = new QToolButton(frame);
  m_bnManualSetup->setObjectName(QStringLiteral("bnManualSetup"));
  m_bnManualSetup->setIcon(QIcon(QStringLiteral(":/icon/res/XWT_BN_ADV.png")));
  m_bnManualSetup->setText(QStringLiteral("..."));
  frameLayout->addWidget(m_raQuickSetup, 0, 0);
  frameLayout->addWidget(m_fromSpin, 0, 1);
  frameLayout->addWidget(m_lbQuickTO, 0, 2);
  frameLayout->addWidget(m_toSpin, 0, 3);
  frameLayout->addWidget(m_raManualSetup, 1, 0);
  frameLayout->addWidget(m_bnManualSetup, 1, 1);
  grid->addWidget(frame, 3, 0, 1, 3);
  outer->addLayout(grid);

  auto* group = new QGroupBox(tr("Setup and Hold Violation Check Timing Setup"), this);
  auto* g = new QGridLayout(group);
  auto window = [group](const char* name) {
    auto* s = new QSpinBox(group);
    s->setObjectName(QString::fromLatin1(name));
    s->setSpecialValueText(SetupHold_Trigger::tr("Disabled"));
    s->setSuffix(SetupHold_Trigger::tr(" sample(s)"));
    return s;
  };
  m_spSetupTime = window("spSetupTime");
  m_spHoldTime = window("spHoldTime");
  m_lbSetupTime = new QLabel(group);
  m_lbSetupTime->setObjectName(QStringLiteral("lbSetupTime"));
  m_lbHoldTime = new QLabel(group);
  m_lbHoldTime->setObjectName(QStringLiteral("lbHoldTime"));
  g->addWidget(new QLabel(tr("Setup Time"), group), 0, 0);
  g->addWidget(m_spSetupTime, 0, 1);
  g->addWidget(m_lbSetupTime, 0, 2);
  g->addWidget(new QLabel(tr("Hold Time"), group), 1, 0);
  g->addWidget(m_spHoldTime, 1, 1);
  g->addWidget(m_lbHoldTime, 1, 2);
  outer->addWidget(group);
  outer->addWidget(new QLabel(tr("Preview"), this));
  m_lbPreview = new QLabel(this);
  m_lbPreview->setObjectName(QStringLiteral("lbPreview"));
  m_lbPreview->setMinimumSize(420, 150);
  outer->addWidget(m_lbPreview);
  outer->addLayout(MakeTrigDialogButtons(this));
  for (QWidget* w : findChildren<QWidget*>()) w->setFont(QFont(QStringLiteral("Arial"), 9));
}

uint64_t SetupHold_Trigger::PsPerSample() const { return SetupHoldCmd::PsPerSample(m_record.sampleRate()); }

bool SetupHold_Trigger::manual() const {
  return (m_record.bytes[LaTrigRecord::kPageSettingsOffset + SetupHoldCmd::kFlags] &
          SetupHoldCmd::kFlagManual) != 0;
}

int SetupHold_Trigger::GetCmdLength() { return SetupHoldCmd::kSize; }

QByteArray SetupHold_Trigger::BuildCmd() {
  QByteArray command(SetupHoldCmd::kSize, '\0');
  SetupHoldCmd::Build(m_record, m_channelCount, reinterpret_cast<uint8_t*>(command.data()));
  return command;
}

bool SetupHold_Trigger::SaveRecord(LaTrigRecord* record) {
  if (!record) return false;
  std::memcpy(record->bytes + LaTrigRecord::kPageSettingsOffset,
              m_record.bytes + LaTrigRecord::kPageSettingsOffset,
              LaTrigRecord::kSize - LaTrigRecord::kPageSettingsOffset);
  return true;
}

void SetupHold_Trigger::on_bnDefault_clicked() {
  uint8_t* a = area();
  a[SetupHoldCmd::kFlags] = uint8_t((a[SetupHoldCmd::kFlags] & ~(SetupHoldCmd::kFlagManual | 0x0C)) |
                                    (SetupHoldCmd::kEdgeRising << 2));
  m_clockSpin->setValue(0);
  m_fromSpin->setValue(std::min(1, m_channelCount - 1));
  m_toSpin->setValue(std::min(8, m_channelCount - 1));
  m_raQuickSetup->setChecked(true);
  m_spHoldTime->setValue(5);
  m_spSetupTime->setValue(5);
  m_cbClkEdge->setCurrentIndex(0);
  on_ChannelSelectChanged(0);
  UpdateTimeLabels();
  on_cbClkEdge_currentIndexChanged(0);
  UpdateChannelText();
  UpdateEnables();
}

void SetupHold_Trigger::LoadFromRecord() {
  // Every stored value is read before a control changes: the controls
  // write back into the same area.
  const uint8_t* a = area();
  const bool isManual = manual();
  const int clock = a[SetupHoldCmd::kClockChannel];
  const int edge = (a[SetupHoldCmd::kFlags] >> 2) & 3;
  int lowest = -1;
  int highest = -1;
  for (int c = 0; c < std::min(m_channelCount, SetupHoldCmd::kMaskSize * 8); ++c) {
    if (!(a[SetupHoldCmd::kMask + c / 8] & (1u << (c % 8)))) continue;
    if (lowest < 0) lowest = c;
    highest = c;
  }
  const uint64_t period = PsPerSample();
  auto samples = [period](int64_t ps) {
    return ps <= 0 ? 0 : int(std::min<uint64_t>(uint64_t(ps) / period, SetupHoldCmd::kMaxWindowSamples));
  };
  const int setup = samples(int64_t(LeBytes::Get64(a + SetupHoldCmd::kSetupPs)));
  const int hold = samples(int64_t(LeBytes::Get64(a + SetupHoldCmd::kHoldPs)));

  for (QObject* o : {static_cast<QObject*>(m_clockSpin), static_cast<QObject*>(m_fromSpin),
                     static_cast<QObject*>(m_toSpin)})
    o->blockSignals(true);
  if (isManual) {
    m_raManualSetup->setChecked(true);
  } else {
    m_raQuickSetup->setChecked(true);
    m_fromSpin->setValue(std::max(lowest, 0));
    m_toSpin->setValue(std::max(highest, 0));
  }
  m_clockSpin->setValue(clock);
  for (QObject* o : {static_cast<QObject*>(m_clockSpin), static_cast<QObject*>(m_fromSpin),
                     static_cast<QObject*>(m_toSpin)})
    o->blockSignals(false);
  const int index = m_cbClkEdge->findData(edge);
  m_cbClkEdge->setCurrentIndex(index < 0 ? 0 : index);
  m_spSetupTime->setValue(setup);
  m_spHoldTime->setValue(hold);
  on_ChannelSelectChanged(0);
  UpdateTimeLabels();
  UpdateChannelText();
  UpdateEnables();
}

void SetupHold_Trigger::StoreToRecord() {
  uint8_t* a = area();
  a[SetupHoldCmd::kClockChannel] = uint8_t(m_clockSpin->value());
  const int edge = m_cbClkEdge->currentData().toInt() & 3;
  a[SetupHoldCmd::kFlags] = uint8_t((a[SetupHoldCmd::kFlags] & ~0x0C) | (edge << 2));
  const uint64_t period = PsPerSample();
  LeBytes::Put64(a + SetupHoldCmd::kSetupPs, uint64_t(m_spSetupTime->value()) * period);
  LeBytes::Put64(a + SetupHoldCmd::kHoldPs, uint64_t(m_spHoldTime->value()) * period);
  on_ChannelSelectChanged(0);
}

void SetupHold_Trigger::on_ChannelSelectChanged(int) {
  uint8_t* a = area();
  a[SetupHoldCmd::kClockChannel] = uint8_t(m_clockSpin->value());
  if (!manual()) {
    std::memset(a + SetupHoldCmd::kMask, 0, SetupHoldCmd::kMaskSize);
    const int from = std::min(m_fromSpin->value(), m_toSpin->value());
    const int to = std::max(m_fromSpin->value(), m_toSpin->value());
    for (int c = from; c <= to && c < SetupHoldCmd::kMaskSize * 8; ++c)
      a[SetupHoldCmd::kMask + c / 8] |= uint8_t(1u << (c % 8));
  }
  on_cbClkEdge_currentIndexChanged(m_cbClkEdge->currentIndex());
  UpdateChannelText();
}

void SetupHold_Trigger::on_raQuickSetup_clicked() {
  area()[SetupHoldCmd::kFlags] &= uint8_t(~SetupHoldCmd::kFlagManual);
  on_ChannelSelectChanged(0);
  UpdateEnables();
}

void SetupHold_Trigger::on_raManualSetup_clicked() {
  area()[SetupHoldCmd::kFlags] |= SetupHoldCmd::kFlagManual;
  on_bnManualSetup_clicked();
  UpdateEnables();
}

void SetupHold_Trigger::on_bnManualSetup_clicked() {
  if (!m_raManualSetup->isChecked()) {
    m_raManualSetup->setChecked(true);
    area()[SetupHoldCmd::kFlags] |= SetupHoldCmd::kFlagManual;
  }
  uint8_t* mask = area() + SetupHoldCmd::kMask;
  SetupHoldChManualSetup dlg(m_channelCount, mask, SetupHoldCmd::kMaskSize, false, this);
  if (dlg.exec() == QDialog::Accepted) dlg.GetMask(mask, SetupHoldCmd::kMaskSize);
  UpdateChannelText();
  UpdateEnables();
}

void SetupHold_Trigger::on_spSetupTime_valueChanged(int) {
  on_cbClkEdge_currentIndexChanged(m_cbClkEdge->currentIndex());
  UpdateTimeLabels();
}

void SetupHold_Trigger::on_spHoldTime_valueChanged(int) {
  on_cbClkEdge_currentIndexChanged(m_cbClkEdge->currentIndex());
  UpdateTimeLabels();
}

void SetupHold_Trigger::on_bnOK_clicked() {
  StoreToRecord();
  area()[SetupHoldCmd::kFlags] |= SetupHoldCmd::kFlagStored;
  accept();
}

void SetupHold_Trigger::on_bnCancel_clicked() { reject(); }

QString SetupHold_Trigger::WindowText(int samples) const {
  const uint64_t ps = uint64_t(samples) * PsPerSample();
  return ps == 0 ? tr("Disabled") : FormatTimeValue(double(ps), 1, false);
}

void SetupHold_Trigger::UpdateTimeLabels() {
  m_lbSetupTime->setText(WindowText(m_spSetupTime->value()));
  m_lbHoldTime->setText(WindowText(m_spHoldTime->value()));
}

void SetupHold_Trigger::UpdateChannelText() {
  const uint8_t* a = area();
  if (!manual()) {
    const int from = std::min(m_fromSpin->value(), m_toSpin->value());
    const int to = std::max(m_fromSpin->value(), m_toSpin->value());
    m_lbSignal->setText(from == to
                            ? DsoChannelName(from, false, 0)
                            : QStringLiteral("[") + DsoChannelName(to, false, 0) + QStringLiteral(" : ") +
                                  DsoChannelName(from, false, 0) + QStringLiteral("]"));
    return;
  }
  QString text;
  int n = 0;
  for (int c = 0; c < std::min(m_channelCount, SetupHoldCmd::kMaskSize * 8); ++c) {
    if (!(a[SetupHoldCmd::kMask + c / 8] & (1u << (c % 8)))) continue;
    if (n > 0) text += (n % 8 == 0) ? QStringLiteral(",\r\n") : QStringLiteral(", ");
    text += DsoChannelName(c, false, 0);
    ++n;
  }
  m_lbSignal->setText(text);
}

void SetupHold_Trigger::UpdateEnables() {
  const bool isManual = m_raManualSetup->isChecked();
  m_fromSpin->setEnabled(!isManual);
  m_toSpin->setEnabled(!isManual);
  m_lbQuickTO->setEnabled(!isManual);
  m_bnManualSetup->setEnabled(isManual);
}

void SetupHold_Trigger::on_cbClkEdge_currentIndexChanged(int) {
  QPixmap pixmap(m_lbPreview->size().expandedTo(QSize(100, 150)));
  pixmap.fill(Qt::black);
  QPainter p(&pixmap);
  const QFont font(QStringLiteral("Arial"), 9);
  p.setFont(font);
  const QFontMetrics fm(font);
  const int h = fm.height();
  const int row = int(std::lround(1.5 * h));
  const int w = fm.horizontalAdvance(QStringLiteral("Clock"));
  const int y1 = pixmap.height() - 1;
  const int x1 = pixmap.width() - 1;
  const int top = (y1 - 2 * row - h - 39) / 2;
  const int right = x1 - 9;
  const int span = right - w - 30;
  const int x0 = w + 30;
  const int edge = int(std::lround(x0 + 0.45 * span));
  const int change1 = int(std::lround(x0 + 0.15 * span));
  const int change2 = int(std::lround(x0 + 0.75 * span));
  const int unit = int(0.15 * span) / 20;
  auto widthOf = [unit](int n) { return std::min(n, 20) * unit; };
  const int clockTop = top;
  const int clockBottom = top + row;
  const int dataTop = clockBottom + 40;
  const int dataBottom = dataTop + row;
  const int code = m_cbClkEdge->currentData().toInt();

  // Clock.
  p.setPen(Qt::yellow);
  p.drawText(QRect(5, clockTop, w + 20, row), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Clock"));
  const bool rising = code == SetupHoldCmd::kEdgeRising || code == SetupHoldCmd::kEdgeEither;
  const bool falling = code == SetupHoldCmd::kEdgeFalling || code == SetupHoldCmd::kEdgeEither;
  const int lead = rising ? clockBottom : clockTop;
  p.drawLine(x0, lead, edge - 3, lead);
  p.drawLine(edge - 3, lead, edge + 3, lead == clockBottom ? clockTop : clockBottom);
  int level = lead == clockBottom ? clockTop : clockBottom;
  if (rising && falling) {
    const int back = edge + span / 6;
    p.drawLine(edge + 3, level, back - 3, level);
    p.drawLine(back - 3, level, back + 3, clockBottom);
    level = clockBottom;
    p.drawLine(back + 3, level, right, level);
  } else {
    p.drawLine(edge + 3, level, right, level);
  }
  // Data.
  p.setPen(Qt::white);
  p.drawText(QRect(5, dataTop, w + 20, row), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Data"));
  for (int y : {dataTop, dataBottom}) {
    const int other = y == dataTop ? dataBottom : dataTop;
    p.drawLine(x0, y, change1 - 3, y);
    p.drawLine(change1 - 3, y, change1 + 3, other);
    p.drawLine(change1 + 3, other, change2 - 3, other);
    p.drawLine(change2 - 3, other, change2 + 3, y);
    p.drawLine(change2 + 3, y, right, y);
  }
  // Windows.
  const int setup = m_spSetupTime->value();
  const int hold = m_spHoldTime->value();
  const int winTop = clockBottom + 30;
  const int winBottom = dataBottom + 10;
  p.setPen(Qt::red);
  const QBrush hatch(Qt::red, Qt::Dense4Pattern);
  if (setup > 0) {
    const QRect r(QPoint(edge - widthOf(setup), winTop), QPoint(edge, winBottom));
    p.fillRect(r, hatch);
    p.drawRect(r);
    p.drawText(QRect(x0, winBottom + 2, edge - x0 - 8, h + 4), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("Setup Time ") + WindowText(setup));
  }
  if (hold > 0) {
    const QRect r(QPoint(edge, winTop), QPoint(edge + widthOf(hold), winBottom));
    p.fillRect(r, hatch);
    p.drawRect(r);
    p.drawText(QRect(edge + 8, winBottom + 2, right - edge - 8, h + 4), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Hold Time ") + WindowText(hold));
  }
  if (setup > 0 || hold > 0) {
    const QString area = tr("Trigger Area");
    const int tx = right - fm.horizontalAdvance(area);
    p.drawText(QPoint(tx, winTop - 4), area);
    p.drawLine(tx - 2, winTop - 8, edge + widthOf(hold), winTop);
  }
  p.setPen(QPen(Qt::yellow, 1, Qt::DashLine));
  p.drawLine(edge, clockTop - 4, edge, winBottom);
  p.end();
  m_preview = pixmap;
  m_lbPreview->setPixmap(pixmap);
}
