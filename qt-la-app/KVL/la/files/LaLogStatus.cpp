#include "la/files/LaLogStatus.h"

#include <QDateTime>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QStorageInfo>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <QtEndian>

#include "core/ElapsedTimeText.h"
#include "widgets/WindowUtil.h"

namespace {

constexpr int kFormatAt = 36, kStartTimeAt = 48, kRateAt = 64, kBytesAt = 68, kMemoryFillAt = 76;

QDateTime DateTimeFromDeviceTime(quint64 value, int formatCode) {
  return formatCode == 6151 ? QDateTime::fromSecsSinceEpoch(qint64(value)).toLocalTime()
                            : QDateTime::fromSecsSinceEpoch(qint64(quint32(value)));
}

}  // namespace

LaLogStatus::LaLogStatus(QWidget* parent) : QDialog(parent) {
  setObjectName("LaLogStatus");
  resize(665, 321);
  setFont(QFont("Arial", 10));
  setWindowIcon(QIcon(":/icon/res/DORAZ.png"));
  setWindowTitle(tr("LA Logger"));
  setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint & ~Qt::WindowCloseButtonHint) |
                 Qt::CustomizeWindowHint);
  auto* top = new QVBoxLayout(this);
  auto* grid = new QGridLayout();
  m_Filename = new QTextEdit(this);
  m_Filename->setReadOnly(true);
  m_Filename->setMaximumHeight(48);
  m_ElapsedTime = new QLabel("---", this);
  m_FileSize = new QLabel("---", this);
  m_Throughput = new QLabel("---", this);
  m_RamStatusProgress = new QProgressBar(this);
  m_RamStatusProgress->setValue(24);
  m_DiskStatusProgress = new QProgressBar(this);
  m_DiskStatusProgress->setValue(24);
  m_DiskStatus = new QLabel("---", this);
  const struct {
    const char* label;
    QWidget* value;
  } rows[] = {{QT_TR_NOOP("File name:"), m_Filename},
              {QT_TR_NOOP("Elapsed time:"), m_ElapsedTime},
              {QT_TR_NOOP("File size:"), m_FileSize},
              {QT_TR_NOOP("Transfer rate:"), m_Throughput},
              {QT_TR_NOOP("Device RAM usage:"), m_RamStatusProgress},
              {QT_TR_NOOP("Disk space usage:"), m_DiskStatusProgress}};
  int r = 0;
  for (const auto& row : rows) {
    grid->addWidget(new QLabel(tr(row.label), this), r, 0);
    grid->addWidget(row.value, r++, 1);
  }
  grid->addWidget(m_DiskStatus, r, 1);
  top->addLayout(grid);
  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  m_btnStop = new QPushButton(QIcon(":/icon/res/XWT_Stop.png"), tr("Stop"), this);
  m_btnCancel = new QPushButton(QIcon(":/icon/res/XWT_BTN_CANCEL.png"), tr("Cancel"), this);
  m_btnStop->setMinimumWidth(80);
  m_btnCancel->setMinimumWidth(80);
  buttons->addWidget(m_btnStop);
  buttons->addWidget(m_btnCancel);
  top->addLayout(buttons);
  connect(m_btnStop, &QPushButton::clicked, this, &LaLogStatus::on_m_btnStop_clicked);
  connect(m_btnCancel, &QPushButton::clicked, this, &LaLogStatus::on_m_btnCancel_clicked);

  warning_ = new QLabel(tr("The device is not responding. Press Stop to keep the recorded data."), this);
  warning_->setFont(m_DiskStatus->font());
  warning_->setWordWrap(true);
  warning_->setStyleSheet("color: red;");
  warning_->hide();
  top->insertWidget(1, warning_);
}

LaLogStatus::~LaLogStatus() = default;

void LaLogStatus::UpdateStatus(int state, const QByteArray& record, const QString& fileName) {
  if (record.size() < kMemoryFillAt + 2) return;
  const auto* b = reinterpret_cast<const uchar*>(record.constData());
  const quint16 format = qFromLittleEndian<quint16>(b + kFormatAt);
  if (format != 6150 && format != 6151) return;
  const QDateTime start = DateTimeFromDeviceTime(qFromLittleEndian<quint64>(b + kStartTimeAt), format);
  m_ElapsedTime->setText(FormatElapsedTime(start.msecsTo(QDateTime::currentDateTime())));
  if (state == 6) {
    m_btnStop->setEnabled(false);
    m_btnStop->setText(tr("Device memory full, reading remaining data") + "...");
  }
  m_RamStatusProgress->setValue(qFromLittleEndian<quint16>(b + kMemoryFillAt));
  if (!fileName.isEmpty()) {
    diskPath_ = QStorageInfo(QFileInfo(fileName).absolutePath()).rootPath();
    m_Filename->setText(fileName);
  }
  const quint64 bytes = qFromLittleEndian<quint64>(b + kBytesAt);
  if (bytes != 0) {
    m_FileSize->setText(tr("%1 K Bytes").arg(QLocale(QLocale::English).toString(bytes / 1024)));
    m_Throughput->setText(QStringLiteral("%1 KB/S").arg(qFromLittleEndian<quint32>(b + kRateAt) / 1024));
  }
  if (diskPath_.isEmpty()) return;
  const QStorageInfo disk(diskPath_);
  const qint64 available = disk.bytesAvailable() >> 30, total = disk.bytesTotal() >> 30,
               free = disk.bytesFree() >> 30;
  if (total <= 0) {
    m_DiskStatus->setText(QString());
    return;
  }
  m_DiskStatusProgress->setValue(int((total - available) * 100 / total));
  m_DiskStatus->setText(tr("%1 GB free of %2 GB").arg(free).arg(total));
}

void LaLogStatus::SetNotRespondingVisible(bool visible) {
  if (warning_->isVisibleTo(this) != visible) warning_->setVisible(visible);
}

void LaLogStatus::ClearValues() {
  m_RamStatusProgress->setValue(0);
  for (QLabel* l : {m_ElapsedTime, m_FileSize, m_Throughput}) l->setText("---");
}

void LaLogStatus::Reset() {
  cancelRequested_ = false;
  m_btnStop->setEnabled(true);
  m_btnStop->setText(tr("Stop"));
  warning_->hide();
  ClearValues();
}

void LaLogStatus::ScheduleStop(int milliseconds) {
  if (!stopTimer_) {
    stopTimer_ = new QTimer(this);
    stopTimer_->setSingleShot(true);
    connect(stopTimer_, &QTimer::timeout, this, &LaLogStatus::on_m_btnStop_clicked);
  }
  stopTimer_->start(milliseconds);
}

void LaLogStatus::PressStop() { on_m_btnStop_clicked(); }

void LaLogStatus::RequestCancel() {
  cancelRequested_ = true;
  emit sig_CancelClicked();
}

void LaLogStatus::CenterOn(QWidget* widget) { CenterOnScreen(this, widget); }

void LaLogStatus::on_m_btnStop_clicked() {
  if (!m_btnStop->isEnabled()) return;  // a second stop (the timer after the button) changes nothing
  if (stopTimer_) stopTimer_->stop();
  emit sig_StopClicked();
  m_btnStop->setEnabled(false);
  m_btnStop->setText(tr("Reading remaining data") + "...");
}

void LaLogStatus::on_m_btnCancel_clicked() {
  QMessageBox box(QMessageBox::Warning, tr("Stop LA Logger"),
                  tr("Do you wish to stop LA Logger and remove all saved .log data?"), QMessageBox::NoButton,
                  this);
  QPushButton* yes = box.addButton(QMessageBox::Yes);
  yes->setIcon(QIcon(":/icon/res/XWT_BTN_OK.png"));
  yes->setFont(font());
  QPushButton* no = box.addButton(QMessageBox::No);
  no->setIcon(QIcon(":/icon/res/XWT_BTN_CANCEL.png"));
  no->setFont(font());
  box.exec();
  if (box.clickedButton() != yes) return;
  cancelRequested_ = true;
  emit sig_CancelClicked();
}
