#include "pa/widgets/cChannelWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGraphicsView>
#include <QGridLayout>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMutexLocker>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <algorithm>

#include "device/DeviceApi.h"
#include "pa/framework/PAProtocolContext.h"
#include "pa/widgets/ConnectorPicture.h"
#include "pa/widgets/PaWidgetResources.h"
#include "pa/widgets/cDetectDataRate.h"
#include "widgets/ZqSpinBox.h"
#include "widgets/cThresWidget.h"

cDetectDataRate* cChannelWidget::DetectionWorker = nullptr;

namespace {

constexpr int kNoPicture = 6;
constexpr int kDebounceMs = 200;
// Device channel of the extended port's data line, per picture index.
constexpr int ExtPortChannelTable[7] = {0, 14, 15, 14, 14, 15, 15};
constexpr int DetectKindTable[7] = {-1, 0, 1, 2, 2, 3, 4};
const char kRowStyle[] = "font-family: Arial;font-style: normal;font-size: 10pt;";
const char kButtonReady[] = " border-radius: 10px;border:2px solid blue;";
const char kButtonIdle[] = " border-radius: 10px;border:2px solid lightgray;";

template <typename W>
W* Place(QWidget* parent, const char* name, int x, int y, int w, int h) {
  W* widget = new W(parent);
  widget->setObjectName(QString::fromLatin1(name));
  widget->setGeometry(x, y, w, h);
  return widget;
}

int ToInt(const QString& text) {
  bool ok = false;
  const int value = text.trimmed().toInt(&ok, 10);
  return ok ? value : 0;
}

}  // namespace

void StopDataRateDetection() {
  cDetectDataRate* worker = cChannelWidget::DetectionWorker;
  if (!worker) return;
  QObject::disconnect(worker, &cDetectDataRate::sig_UpdateWaveformUI, nullptr, nullptr);
  worker->StopAndWait();
  cChannelWidget::DetectionWorker = nullptr;
  delete worker;
}

cChannelWidget::cChannelWidget(QWidget* parent) : QWidget(parent) {
  InitPaWidgetResources();
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  BuildForm();
  RetranslateUi();
  QMetaObject::connectSlotsByName(this);
  m_DataRateName->hide();
  m_DataRateEdit->hide();
  m_DataRateNameUnit->hide();
  m_DataRateCombo->hide();
  m_GetBitrateBtn->hide();
  m_Version->setText(QString());
  // A worker another panel left running holds the device: end it before
  // this panel takes the detection over.
  StopDataRateDetection();
}

cChannelWidget::~cChannelWidget() {
  StopDataRateDetection();
  delete m_debounce;
  m_debounce = nullptr;
  m_picture.reset();
}

void cChannelWidget::BuildForm() {
  setObjectName(QStringLiteral("cChannelWidget"));
  resize(658, 266);
  setFont(QFont(QStringLiteral("Arial"), 10));
  auto* grid = new QGridLayout(this);
  Channel_Box = new QGroupBox(this);
  Channel_Box->setObjectName(QStringLiteral("Channel_Box"));
  grid->addWidget(Channel_Box, 0, 0);
  QWidget* box = Channel_Box;
  m_ConnectorObj = Place<QGraphicsView>(box, "m_ConnectorObj", 210, 30, 391, 101);
  m_ConnectorObj->setInteractive(true);
  m_ConnectorObj->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_ConnectorObj->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_ConnectorObj->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  m_ConnectorObj->setResizeAnchor(QGraphicsView::NoAnchor);
  m_ExtnedPort_Btn = Place<QRadioButton>(box, "m_ExtnedPort_Btn", 10, 30, 171, 27);
  m_LA_Port_Btn = Place<QRadioButton>(box, "m_LA_Port_Btn", 10, 60, 93, 27);
  line = Place<QFrame>(box, "line", 10, 145, 601, 8);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  m_ChName = Place<QLabel>(box, "m_ChName", 310, 155, 88, 19);
  m_Freq = Place<QLabel>(box, "m_Freq", 400, 155, 221, 19);
  m_Freq->setFont(QFont(QStringLiteral("Arial")));
  m_Freq->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  m_DataRateName = Place<QLabel>(box, "m_DataRateName", 10, 163, 96, 23);
  m_DataRateEdit = Place<QLineEdit>(box, "m_DataRateEdit", 112, 163, 141, 29);
  m_DataRateNameUnit = Place<QLabel>(box, "m_DataRateNameUnit", 260, 162, 45, 23);
  m_DetectDataRateWft = Place<QGraphicsView>(box, "m_DetectDataRateWft", 310, 176, 311, 61);
  m_DetectDataRateWft->setFont(QFont(QStringLiteral("Arial"), 10));
  m_DataRateCombo = Place<QComboBox>(box, "m_DataRateCombo", 110, 192, 141, 29);
  m_DataRateCombo->setEditable(true);
  m_GetBitrateBtn = Place<QPushButton>(box, "m_GetBitrateBtn", 260, 192, 33, 29);
  m_GetBitrateBtn->setIcon(QIcon(QStringLiteral(":/icon/res/XWT_Detect.png")));
  m_Version = Place<QLabel>(box, "m_Version", 180, 0, 461, 27);
  m_Version->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void cChannelWidget::RetranslateUi() {
  setWindowTitle(tr("Form"));
  Channel_Box->setTitle(tr("Channel"));
  m_ExtnedPort_Btn->setText(tr("-CAN Port"));
  m_LA_Port_Btn->setText(tr("LA Port"));
  m_ChName->setText(QString());
  m_Freq->setText(tr("--- KHz"));
  m_DataRateName->setText(tr("Data Rate:"));
  m_DataRateNameUnit->setText(tr("Kbps"));
  m_GetBitrateBtn->setText(QString());
  m_Version->setText(tr("Version"));
}

void cChannelWidget::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) RetranslateUi();
  QWidget::changeEvent(event);
}

QCheckBox* cChannelWidget::RowCheckBox(int row) const {
  return row >= 0 && row < kMaxRows ? m_checks[row] : nullptr;
}
QLabel* cChannelWidget::RowLabel(int row) const {
  return row >= 0 && row < kMaxRows ? m_labels[row] : nullptr;
}
ZqSpinBox* cChannelWidget::RowSpinBox(int row) const {
  return row >= 0 && row < kMaxRows ? m_spins[row] : nullptr;
}
QString cChannelWidget::FrequencyText() const { return m_Freq->text(); }

void cChannelWidget::Setup(int deviceChannels, int rows, int pictureIndex, QObject* thresholdWidget,
                           bool extPortSelected, bool previewBesideRows) {
  m_previewBesideRows = previewBesideRows;
  m_picture.reset();
  deviceChannels = std::clamp(deviceChannels, 1, 128);
  rows = std::clamp(rows, 0, kMaxRows);
  pictureIndex = std::clamp(pictureIndex, 0, kNoPicture);
  if (auto* threshold = qobject_cast<cThresWidget*>(thresholdWidget)) {
    m_threshold = threshold;
    connect(threshold, &cThresWidget::sig_m_ThresSlider_valueChanged, this, &cChannelWidget::on_ThresChange,
            Qt::UniqueConnection);
  }
  if (pictureIndex == kNoPicture) {
    m_ConnectorObj->hide();
  } else {
    m_ConnectorObj->show();
    m_picture = std::make_unique<ConnectorPicture>(this, m_ConnectorObj, deviceChannels);
    m_picture->Show(pictureIndex);
  }
  const int layoutIndex = pictureIndex == kNoPicture ? 0 : pictureIndex;

  for (int r = 0; r < kMaxRows; ++r) {
    delete m_checks[r];
    delete m_labels[r];
    delete m_spins[r];
    m_checks[r] = nullptr;
    m_labels[r] = nullptr;
    m_spins[r] = nullptr;
  }
  m_rowCount = rows;
  for (int r = 0; r < rows; ++r) {
    m_checks[r] = new QCheckBox(Channel_Box);
    m_checks[r]->hide();
    m_labels[r] = new QLabel(Channel_Box);
    m_spins[r] = new ZqSpinBox(Channel_Box);
    m_spins[r]->setMaximum(deviceChannels - 1);
    m_spins[r]->setValue(deviceChannels - 1);
    for (QWidget* w : {static_cast<QWidget*>(m_checks[r]), static_cast<QWidget*>(m_labels[r]),
                       static_cast<QWidget*>(m_spins[r])})
      w->setStyleSheet(QString::fromLatin1(kRowStyle));
    connect(m_spins[r], QOverload<int>::of(&QSpinBox::valueChanged), this,
            &cChannelWidget::on_SpinValueChanged);
    connect(m_checks[r], &QCheckBox::toggled, this, &cChannelWidget::on_CheckStateChanged);
  }

  if (layoutIndex == 0) {
    const int upper = m_ConnectorObj->y() + 14;
    const int space = line->y() - upper;
    int pitch = m_ExtnedPort_Btn->height();
    int top = upper + (space - rows * pitch) / 2;
    if (rows * pitch > space && rows > 0) {
      top = upper;
      pitch = space / rows;
    }
    const int height = std::min(pitch, m_ExtnedPort_Btn->height());
    const int spinX = m_ConnectorObj->x() < 167 ? m_ConnectorObj->x() - 66 : 101;
    for (int r = 0; r < rows; ++r) {
      const int y = top + r * pitch;
      m_checks[r]->setGeometry(20, y, 74, height);
      m_labels[r]->setGeometry(40, y, 54, height);
      m_spins[r]->setGeometry(spinX, y, 62, height);
    }
  } else {
    const int top = m_LA_Port_Btn->geometry().bottom() + 1 + 14;
    int pitch = m_LA_Port_Btn->height() + 6;
    int height = m_LA_Port_Btn->height();
    if (rows > 0 && top + rows * pitch > line->y()) {
      pitch = (line->y() - top) / rows;
      height = std::max(pitch, 20);
    }
    const int left = m_LA_Port_Btn->x();
    const int right = m_LA_Port_Btn->x() + m_LA_Port_Btn->width();
    for (int r = 0; r < rows; ++r) {
      const int y = top + r * pitch;
      m_checks[r]->setGeometry(left + 30, y, right - left, height);
      m_labels[r]->setGeometry(left + 50, y, right - left - 20, height);
      m_spins[r]->setGeometry(right + 30, y, (2 * right - 2 * left - 38) / 3, height);
    }
  }
  for (int r = 0; r < rows; ++r) {
    m_labels[r]->show();
    m_spins[r]->show();
  }

  m_pictureIndex = layoutIndex;
  m_ExtnedPort_Btn->setVisible(layoutIndex != 0);
  m_LA_Port_Btn->setVisible(layoutIndex != 0);
  m_ExtnedPort_Btn->setChecked(extPortSelected);
  m_LA_Port_Btn->setChecked(!extPortSelected);

  if (previewBesideRows && rows > 0) {
    const QRect old = m_DetectDataRateWft->geometry();
    const QRect spin = m_spins[0]->geometry();
    const QRect moved(QPoint(spin.right() + 1 + 5, spin.y()),
                      QPoint(old.right() + 4, spin.y() + old.height() - 1));
    m_DetectDataRateWft->setGeometry(moved);
    m_DataRateName->move(m_DataRateName->x(), moved.y());
    const int dy = moved.y() - old.y();
    m_ChName->move(moved.x(), m_ChName->y() + dy);
    m_Freq->move(m_ChName->geometry().right() + 1 + 2, m_Freq->y() + dy);
    line->hide();
  }

  connect(this, &cChannelWidget::sig_ResetDetect, this, &cChannelWidget::on_ThresChange,
          Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));
  on_ThresChange();
}

void cChannelWidget::SetChannel(int row, int channel) {
  if (ZqSpinBox* spin = RowSpinBox(row)) spin->setValue(channel);
}
int cChannelWidget::GetChannel(int row) const {
  ZqSpinBox* spin = RowSpinBox(row);
  return spin ? spin->value() : 0;
}
void cChannelWidget::SetChannelEnabled(int row, bool enabled) {
  if (ZqSpinBox* spin = RowSpinBox(row)) spin->setEnabled(enabled);
}
void cChannelWidget::SetChannelName(int row, const QString& name) {
  if (QLabel* label = RowLabel(row)) label->setText(name);
}
void cChannelWidget::SetChannelChecked(int row, bool checked) {
  if (QCheckBox* check = RowCheckBox(row)) check->setChecked(checked);
}
void cChannelWidget::SetOptionalRowCount(int count) { m_optionalRowCount = std::clamp(count, 0, kMaxRows); }

bool cChannelWidget::AreOptionalRowsChecked() const {
  for (int r = std::max(0, m_rowCount - m_optionalRowCount); r < m_rowCount; ++r)
    if (!m_checks[r] || m_checks[r]->isHidden() || !m_checks[r]->isChecked()) return false;
  return true;
}

bool cChannelWidget::IsExtPortSelected() const { return !m_LA_Port_Btn->isChecked(); }

void cChannelWidget::SelectExtPort(bool on) {
  m_ExtnedPort_Btn->setChecked(on);
  m_LA_Port_Btn->setChecked(!on);
}

void cChannelWidget::SetExtPortText(const QString& caption, bool keepsThreshold, bool flag) {
  m_ExtnedPort_Btn->setText(caption);
  m_extPortKeepsThreshold = keepsThreshold;
  m_extPortFlag = flag;
}

void cChannelWidget::SetVersionText(const QString& text) { m_Version->setText(text); }

void cChannelWidget::ShowBitRate(const QString& caption, bool editForm, int mode) {
  m_DataRateName->setText(caption);
  m_DataRateName->show();
  m_DataRateNameUnit->show();
  m_GetBitrateBtn->show();
  m_bitRateMode = mode;
  if (editForm) {
    m_DataRateEdit->show();
    m_DataRateCombo->hide();
  } else {
    m_DataRateCombo->setGeometry(m_DataRateEdit->geometry());
    m_DataRateCombo->show();
    m_DataRateEdit->hide();
  }
}

void cChannelWidget::AddBitRateItem(const QString& text) {
  if (m_DataRateEdit->isHidden()) m_DataRateCombo->addItem(text);
}

bool cChannelWidget::UsesCombo() const { return !m_DataRateCombo->isHidden(); }

void cChannelWidget::SetBitRate(int bps) {
  const bool combo = UsesCombo();
  int value = 0;
  QString unit;
  switch (m_bitRateMode) {
    case 0:
      value = combo ? bps : bps / 1000;
      unit = combo ? QStringLiteral("bps") : QStringLiteral("Kbps");
      break;
    case 1:
      value = bps;
      unit = QStringLiteral("bps");
      break;
    case 2:
      value = bps / 1000;
      unit = QStringLiteral("Kbps");
      break;
    case 3:
    case 4:
      value = bps / 2000;
      unit = QStringLiteral("Kbps");
      break;
    case 5:
      m_DataRateEdit->setText(QString::number(bps / 1000));
      m_DataRateNameUnit->setText(QStringLiteral("KHz"));
      return;
    default:
      return;
  }
  if (combo)
    m_DataRateCombo->setCurrentText(QString::number(value));
  else
    m_DataRateEdit->setText(QString::number(value));
  m_DataRateNameUnit->setText(unit);
}

int cChannelWidget::GetBitRate() const {
  const bool combo = UsesCombo();
  const int value = ToInt(combo ? m_DataRateCombo->currentText() : m_DataRateEdit->text());
  switch (m_bitRateMode) {
    case 0:
      return combo ? value : value * 1000;
    case 1:
      return value;
    case 2:
    case 3:
      return value * 1000;
    case 4:
      return value * 2000;
    case 5:
      return ToInt(m_DataRateEdit->text()) * 1000;
    default:
      return 0;
  }
}

void cChannelWidget::UpdateUI() {
  const bool laPort = m_LA_Port_Btn->isChecked();
  if (laPort) {
    if (m_picture) m_picture->Show(0);
    emit sig_LAPortSelect();
  } else {
    if (m_picture) m_picture->Show(m_pictureIndex);
    emit sig_ExtPortSelect();
  }
  const int firstOptional = m_rowCount - m_optionalRowCount;
  for (int r = 0; r < m_rowCount; ++r) {
    const bool optional = r >= firstOptional;
    m_checks[r]->setVisible(optional);
    const bool enabled = optional || laPort;
    m_labels[r]->setEnabled(enabled);
    m_spins[r]->setEnabled(enabled);
    if (m_picture && (optional || laPort)) {
      const int channel = m_spins[r]->value();
      m_picture->AddOverlay(channel, QString::asprintf(":/image/res/PA_LA_R%02d.png", channel));
    }
  }
  if (m_rowCount > 1) {
    m_ChName->setText(QStringLiteral("%1 [%2]").arg(m_labels[0]->text(), m_spins[0]->text()));
    m_ChName->show();
  } else {
    m_ChName->hide();
  }
  QRect preview = m_DetectDataRateWft->geometry();
  preview.setLeft(m_DataRateName->isHidden() ? m_DataRateName->x() : m_ChName->x());
  if (!m_previewBesideRows) m_DetectDataRateWft->setGeometry(preview);
  if (DetectionWorker && m_rowCount > 0)
    DetectionWorker->Channel = ushort(laPort ? m_spins[0]->value() : ExtPortChannelTable[m_pictureIndex]);
}

void cChannelWidget::on_CheckStateChanged(bool) {
  for (int r = 0; r < kMaxRows; ++r) {
    if (!m_checks[r]) continue;
    const bool enabled = m_checks[r]->isHidden() || m_checks[r]->isChecked();
    if (m_labels[r]) m_labels[r]->setEnabled(enabled);
    if (m_spins[r]) m_spins[r]->setEnabled(enabled);
  }
}

void cChannelWidget::on_SpinValueChanged(int) {
  emit sig_ResetDetect();
  emit sig_ChUpdate();
}

void cChannelWidget::on_ThresChange() {
  delete m_debounce;
  m_debounce = new QTimer;
  m_debounce->setInterval(kDebounceMs);
  m_debounce->setSingleShot(true);
  connect(m_debounce, &QTimer::timeout, this, &cChannelWidget::onTimeOut);
  m_debounce->start();
}

void cChannelWidget::onTimeOut() {
  PortRestart(false);
  if (m_debounce) {
    m_debounce->deleteLater();
    m_debounce = nullptr;
  }
}

void cChannelWidget::SetThresholdEnabled(bool enabled) {
  if (auto* threshold = qobject_cast<cThresWidget*>(m_threshold)) threshold->SetWidgetEnabled(enabled);
}

void cChannelWidget::PortRestart(bool laPortClicked) {
  UpdateUI();
  const bool laPort = m_LA_Port_Btn->isChecked();
  if (laPort)
    StartDetection(m_rowCount > 0 ? m_spins[0]->value() : 0, false);
  else
    StartDetection(ExtPortChannelTable[m_pictureIndex], true);
  SetThresholdEnabled(laPortClicked || m_extPortKeepsThreshold || laPort);
}

void cChannelWidget::RestartDetection() {
  UpdateUI();
  if (m_LA_Port_Btn->isChecked())
    StartDetection(m_rowCount > 0 ? m_spins[0]->value() : 0, false);
  else
    StartDetection(ExtPortChannelTable[m_pictureIndex], true);
}

void cChannelWidget::on_m_LA_Port_Btn_clicked(bool) { PortRestart(true); }
void cChannelWidget::on_m_ExtnedPort_Btn_clicked(bool) { PortRestart(false); }

void cChannelWidget::StartDetection(int channel, bool onExtPort) {
  if (DeviceApi::paIsConnectDev(CurrentDeviceSlot) < 0) return;
  StopDataRateDetection();
  auto* worker = new cDetectDataRate(this, m_DetectDataRateWft, 0, DetectionProtocol);
  DetectionWorker = worker;
  const auto* threshold = qobject_cast<cThresWidget*>(m_threshold);
  const int millivolts = threshold ? threshold->GetThreshold() : 0;
  worker->Threshold[0] = worker->Threshold[1] = ushort(std::clamp(millivolts, 0, 65535));
  worker->Channel = ushort(std::clamp(channel, 0, 127));
  worker->DetectedBitRate = -2;
  worker->OnExtPort = onExtPort;
  worker->PortMatches = m_extPortFlag == onExtPort;
  worker->DetectKind = onExtPort ? DetectKindTable[m_pictureIndex] : DetectKindTable[0];
  connect(worker, &cDetectDataRate::sig_UpdateWaveformUI, this, &cChannelWidget::On_UpdateWaveformUI);
  worker->start(QThread::InheritPriority);
  emit sig_DetectionStarted();
}

void cChannelWidget::On_UpdateWaveformUI() {
  cDetectDataRate* worker = DetectionWorker;
  if (!worker) return;
  const int rate = worker->ReportedBitRate;
  worker->DrawPreview(rate, 10);
  QString text;
  if (rate > 0) {
    m_Freq->setStyleSheet(QString());
    if (m_GetBitrateBtn->isHidden()) {
      text = rate < 2000 ? QStringLiteral("%1 Hz").arg(rate / 2) : QStringLiteral("%1 KHz").arg(rate / 2000);
    } else if (rate > 100000) {
      if (m_bitRateMode == 4)
        text = QStringLiteral("%1 KHz (%2 Kbps)").arg(rate / 1000).arg(rate / 2000);
      else
        text = QStringLiteral("%1 KHz (%2 Kbps)").arg(rate / 2000).arg(rate / 1000);
    } else if (rate >= 2000) {
      text = QStringLiteral("%1 KHz (%2 bps)").arg(rate / 2000).arg(rate);
    } else {
      text = QStringLiteral("%1 Hz (%2 bps)").arg(rate / 2).arg(rate);
    }
    m_GetBitrateBtn->setEnabled(true);
    m_GetBitrateBtn->setStyleSheet(QString::fromLatin1(kButtonReady));
  } else {
    text = tr("--- KHz");
    m_GetBitrateBtn->setEnabled(false);
    m_GetBitrateBtn->setStyleSheet(QString::fromLatin1(kButtonIdle));
    m_Freq->setStyleSheet(QStringLiteral("QLabel { color : red; }"));
  }
  m_Freq->setText(text);
  worker->ClearAwaitingView();
}

void cChannelWidget::on_m_GetBitrateBtn_clicked() {
  if (DetectionWorker) SetBitRate(DetectionWorker->DetectedBitRate);
}
