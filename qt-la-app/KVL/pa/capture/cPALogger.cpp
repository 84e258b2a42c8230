#include "pa/capture/cPALogger.h"

#include "core/WorkDirectories.h"
#include "pa/capture/ElapsedTimeText.h"

#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QIcon>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QStorageInfo>
#include <QTextEdit>

#include <cstring>

namespace {

QString ShortNameOf(const QString& name) {
  const int dot = name.indexOf(QLatin1Char('.'));
  return dot < 0 ? name : name.left(dot);
}

qint64 UtcSecondsNow() { return QDateTime::currentMSecsSinceEpoch() / 1000; }

}  // namespace

cPALogger::cPALogger(QWidget* parent) : QDialog(parent) {
  header_.InitNew(0);
  BuildForm();
  updateTimer_.setInterval(1000);
  connect(&updateTimer_, &QTimer::timeout, this, &cPALogger::UpdateUI);
}

cPALogger::~cPALogger() = default;

void cPALogger::BuildForm() {
  setObjectName(QStringLiteral("cPALogger"));
  resize(532, 346);
  QFont font(QStringLiteral("Arial"), 10);
  setFont(font);
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  auto place = [&](QWidget* w, const char* name, int x, int y, int width, int height) {
    w->setObjectName(QLatin1String(name));
    w->setGeometry(x, y, width, height);
    w->setFont(font);
  };
  labelProtocol_ = new QLabel(this);
  place(labelProtocol_, "label_6", 20, 20, 91, 21);
  m_ProtocolName = new QLabel(this);
  m_ProtocolName->setFrameShape(QFrame::StyledPanel);
  place(m_ProtocolName, "m_ProtocolName", 110, 20, 161, 21);
  labelFile_ = new QLabel(this);
  place(labelFile_, "label_4", 20, 60, 91, 21);
  m_Filename = new QTextEdit(this);
  m_Filename->setReadOnly(true);
  place(m_Filename, "m_Filename", 110, 60, 401, 51);
  labelElapsed_ = new QLabel(this);
  place(labelElapsed_, "label", 20, 120, 111, 31);
  m_ElapsedTime = new QLabel(this);
  place(m_ElapsedTime, "m_ElapsedTime", 140, 120, 141, 31);
  labelSize_ = new QLabel(this);
  place(labelSize_, "label_3", 20, 160, 91, 21);
  m_FileSize = new QLabel(this);
  place(m_FileSize, "m_FileSize", 140, 160, 321, 21);
  labelRate_ = new QLabel(this);
  place(labelRate_, "label_8", 20, 190, 111, 21);
  m_Throughput = new QLabel(this);
  place(m_Throughput, "m_Throughput", 140, 190, 321, 21);
  labelDisk_ = new QLabel(this);
  place(labelDisk_, "label_5", 20, 220, 141, 21);
  m_DiskStatusProgress = new QProgressBar(this);
  m_DiskStatusProgress->setValue(24);
  place(m_DiskStatusProgress, "m_DiskStatusProgress", 170, 220, 341, 31);
  m_DiskStatus = new QLabel(this);
  place(m_DiskStatus, "m_DiskStatus", 170, 260, 311, 21);
  m_btnStop = new QPushButton(this);
  m_btnStop->setIcon(QIcon(QStringLiteral(":/icon/res/XWT_Stop.png")));
  place(m_btnStop, "m_btnStop", 400, 290, 101, 41);
  connect(m_btnStop, &QPushButton::clicked, this, &cPALogger::on_m_btnStop_clicked);
  RetranslateUi();
}

void cPALogger::RetranslateUi() {
  setWindowTitle(tr("Protocol Logger"));
  labelProtocol_->setText(tr("Protocol:"));
  labelFile_->setText(tr("File name:"));
  labelElapsed_->setText(tr("Elapsed time:"));
  labelSize_->setText(tr("File size:"));
  labelRate_->setText(tr("Transfer rate:"));
  labelDisk_->setText(tr("Disk space usage:"));
  m_btnStop->setText(tr("Stop"));
  if (m_ProtocolName->text().isEmpty()) m_ProtocolName->setText(tr("---"));
  if (m_ElapsedTime->text().isEmpty()) m_ElapsedTime->setText(tr("---"));
  if (m_FileSize->text().isEmpty()) m_FileSize->setText(tr("---"));
  if (m_Throughput->text().isEmpty()) m_Throughput->setText(tr("---"));
  if (m_DiskStatus->text().isEmpty()) m_DiskStatus->setText(tr("---"));
}

void cPALogger::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) RetranslateUi();
  QDialog::changeEvent(event);
}

void cPALogger::SetProtocolName(const QString& name) {
  std::unique_lock<std::mutex> lock(mutex_);
  protocolName_ = name;
  shortName_ = ShortNameOf(name);
}

void cPALogger::SetProtocolId(quint32 id) {
  std::unique_lock<std::mutex> lock(mutex_);
  protocolId_ = id;
  header_.SetU32(PALoggerHeader::kProtocolIdAt, id);
  header_.SetU32(PALoggerHeader::kSplitAt, 0);
}

void cPALogger::SetUserBlock(const QByteArray& block) {
  std::unique_lock<std::mutex> lock(mutex_);
  userBlock_ = block;
}

void cPALogger::SetWrittenBytes(quint64 n) {
  written_.store(n);
  qint64 unset = -1;
  if (deviceFull_.load()) fullAt_.compare_exchange_strong(unset, qint64(n));
}

bool cPALogger::SplitDue() const {
  const qint32 split = splitSize_.load();
  return split != 0 && (written_.load() >> 20) > quint64(split);
}

int cPALogger::HeaderSize() const {
  std::unique_lock<std::mutex> lock(mutex_);
  return userBlock_.size() + PALoggerHeader::kSize;
}

void cPALogger::FillHeader(char* dst) {
  std::unique_lock<std::mutex> lock(mutex_);
  std::memcpy(dst, userBlock_.constData(), size_t(userBlock_.size()));
  std::memcpy(dst + userBlock_.size(), header_.bytes, PALoggerHeader::kSize);
}

void cPALogger::StampEnd() {
  std::unique_lock<std::mutex> lock(mutex_);
  header_.SetI64(PALoggerHeader::kEndTimeAt, UtcSecondsNow());
  header_.SetI64(PALoggerHeader::kBytesAt, qint64(written_.load()));
}

void cPALogger::ResetSession(bool newFile) {
  std::unique_lock<std::mutex> lock(mutex_);
  startTime_ = QDateTime::currentDateTime();
  written_.store(0);
  if (newFile) {
    const quint32 split = header_.Get32(PALoggerHeader::kSplitAt);
    header_.InitNew(protocolId_);
    header_.SetU32(PALoggerHeader::kSplitAt, split);
  }
  header_.SetU32(PALoggerHeader::kRateAt, 0);
  header_.SetU16(PALoggerHeader::kZero16At, 0);
  header_.SetI64(PALoggerHeader::kStartTimeAt, UtcSecondsNow());
}

QString cPALogger::FinishFileName() {
  StampEnd();
  ResetSession(false);
  std::unique_lock<std::mutex> lock(mutex_);
  header_.SetU32(PALoggerHeader::kSplitAt, header_.Get32(PALoggerHeader::kSplitAt) + 1);
  return baseName_ + QStringLiteral(".LOG");
}

QString cPALogger::MakeLogFileName(bool final) {
  std::unique_lock<std::mutex> lock(mutex_);
  QString base = GetWorkingDirectory() +
                 QStringLiteral("Log%1_%2")
                     .arg(shortName_, QDateTime::currentDateTime().toString(QStringLiteral("yyMMdd_hhmmss")));
  if (splitSize_.load() != 0) base += QStringLiteral("_%1").arg(header_.Get32(PALoggerHeader::kSplitAt));
  // Two runs within one second would get one name: the second must neither
  // overwrite the first's .LOG nor fail its rename and stay a .tmp.
  QString unique = base;
  for (int n = 1;
       QFile::exists(unique + QStringLiteral(".LOG")) || QFile::exists(unique + QStringLiteral(".tmp")); ++n)
    unique = base + QStringLiteral("_%1").arg(n);
  baseName_ = unique;
  return baseName_ + (final ? QStringLiteral(".LOG") : QStringLiteral(".tmp"));
}

bool cPALogger::LoadHeader(const void* record) {
  if (!record) return false;
  PALoggerHeader h;
  std::memcpy(h.bytes, record, PALoggerHeader::kSize);
  if (h.Tag() != PALoggerHeader::kTag) return false;
  std::unique_lock<std::mutex> lock(mutex_);
  header_ = h;
  return true;
}

PALoggerHeader cPALogger::Header() const {
  std::unique_lock<std::mutex> lock(mutex_);
  return header_;
}

quint32 cPALogger::SplitNumber() const { return Header().Get32(PALoggerHeader::kSplitAt); }

QString cPALogger::BaseName() const {
  std::unique_lock<std::mutex> lock(mutex_);
  return baseName_;
}

QString cPALogger::ProtocolShortName() const {
  std::unique_lock<std::mutex> lock(mutex_);
  return shortName_;
}

void cPALogger::On_Run(bool run) {
  if (!run) {
    StopWindow();
    return;
  }
  deviceFull_.store(false);
  fullAt_.store(-1);
  updateTimer_.start();
  m_btnStop->setEnabled(true);
  m_FileSize->setText(tr("---"));
  m_Throughput->setText(tr("---"));
  m_ElapsedTime->setText(tr("---"));
  m_DiskStatusProgress->setRange(0, 100);
  m_DiskStatus->setText(tr("--"));
  {
    std::unique_lock<std::mutex> lock(mutex_);
    m_ProtocolName->setText(protocolName_);
  }
  ResetSession(true);
  exec();
}

void cPALogger::UpdateUI() {
  QString base;
  qint64 elapsed;
  {
    std::unique_lock<std::mutex> lock(mutex_);
    base = baseName_;
    elapsed = startTime_.msecsTo(QDateTime::currentDateTime());
  }
  m_ElapsedTime->setText(FormatElapsedTime(elapsed));
  m_Filename->setPlainText(base + QStringLiteral(".LOG"));
  const quint64 bytes = written_.load();
  if (bytes == 0) return;
  const QLocale english(QLocale::English);
  m_FileSize->setText(tr("%1 K Bytes").arg(english.toString(bytes / 1024)));
  const qint64 seconds = elapsed / 1000;
  if (seconds == 0) {
    m_Throughput->setText(tr("---"));
  } else {
    const quint64 rate = (bytes / 1024) / quint64(seconds);
    m_Throughput->setText(tr("%1 KB/S").arg(english.toString(rate)));
    {
      std::unique_lock<std::mutex> lock(mutex_);
      header_.SetU32(PALoggerHeader::kRateAt, quint32(rate));
    }
    const QStorageInfo volume(QFileInfo(base + QStringLiteral(".tmp")).absolutePath());
    const qint64 gib = qint64(1) << 30;
    const qint64 available = volume.bytesAvailable() / gib;
    const qint64 total = volume.bytesTotal() / gib;
    const qint64 freeSpace = volume.bytesFree() / gib;
    if (total != 0) {
      m_DiskStatusProgress->setValue(int((total - available) * 100 / total));
      m_DiskStatus->setText(tr("%1 GB free of %2 GB").arg(freeSpace).arg(total));
    } else {
      m_DiskStatus->setText(QString());
    }
  }
  show();
}

void cPALogger::on_m_btnStop_clicked() {
  m_btnStop->setEnabled(false);
  StopWindow();
}

void cPALogger::StopWindow() {
  if (!isVisible()) return;
  StampEnd();
  updateTimer_.stop();
  close();
  emit sig_LoggerStop(deviceFull_.load());
}
