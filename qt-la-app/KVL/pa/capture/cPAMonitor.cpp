#include "pa/capture/cPAMonitor.h"

#include "pa/capture/ElapsedTimeText.h"

#include <QFont>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <cstdlib>

cPAMonitor::cPAMonitor(QWidget* parent) : QDialog(parent) {
  BuildForm();
  updateTimer_.setInterval(500);
  connect(&updateTimer_, &QTimer::timeout, this, &cPAMonitor::UpdateUI);
}

cPAMonitor::~cPAMonitor() = default;

void cPAMonitor::BuildForm() {
  setObjectName(QStringLiteral("cPAMonitor"));
  resize(518, 335);
  const QFont font(QStringLiteral("Arial"), 10);
  setFont(font);
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  setWindowTitle(tr("Protocol Monitor"));
  auto place = [&](QWidget* w, const char* name, int x, int y, int width, int height) {
    w->setObjectName(QLatin1String(name));
    w->setGeometry(x, y, width, height);
  };
  auto label = [&](const char* name, const QString& text, int x, int y, int width, int height) {
    auto* l = new QLabel(text, this);
    place(l, name, x, y, width, height);
    return l;
  };
  label("label_6", tr("Protocol:"), 20, 20, 91, 31);
  m_ProtocolName = label("m_ProtocolName", tr("---"), 110, 20, 161, 31);
  m_ProtocolName->setFrameShape(QFrame::StyledPanel);
  label("label", tr("Elapsed time:"), 20, 70, 111, 31);
  m_ElapsedTime = label("m_ElapsedTime", tr("---"), 150, 70, 141, 31);
  m_Repeat_Times_Txt = label("m_Repeat_Times_Txt", tr("Repetitive Times:"), 20, 120, 131, 31);
  m_Repeat_Times_Txt->hide();
  m_Repeat_Times = label("m_Repeat_Times", tr("---"), 150, 120, 141, 31);
  m_Repeat_Times->hide();
  auto* line = new QFrame(this);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  place(line, "line", 20, 160, 481, 16);
  label("label_5", tr("Device Memory:"), 20, 180, 141, 31);
  m_DeviceMemProgress = new QProgressBar(this);
  m_DeviceMemProgress->setRange(0, 100);
  m_DeviceMemProgress->setValue(0);
  place(m_DeviceMemProgress, "m_DeviceMemProgress", 160, 180, 341, 31);
  m_Status = label("m_Status", tr("---"), 160, 220, 291, 31);
  m_BusyProgress = new QProgressBar(this);
  m_BusyProgress->setRange(0, 100);
  m_BusyProgress->setValue(0);
  m_BusyProgress->setStyleSheet(QStringLiteral("QProgressBar::chunk {background-color: #2F8cE5;}"));
  place(m_BusyProgress, "m_BusyProgress", 160, 260, 211, 16);
  m_btnStop = new QPushButton(tr("Stop"), this);
  m_btnStop->setIcon(QIcon(QStringLiteral(":/icon/res/XWT_Stop.png")));
  place(m_btnStop, "m_btnStop", 410, 270, 93, 41);
  connect(m_btnStop, &QPushButton::clicked, this, &cPAMonitor::on_m_btnStop_clicked);
}

QString cPAMonitor::StateText(qint32 state) {
  switch (state) {
    case Preparing:
      return tr("Preparing...");
    case Waiting:
      return tr("Waiting...");
    case Capturing:
      return tr("Capturing...");
    case PostTrigger:
      return tr("Post-Trigger...");
    case PreTrigger:
      return tr("Pre-Trigger...");
    case DeviceMemoryFull:
      return tr("Device memory full...");
    default:
      return QString();
  }
}

void cPAMonitor::SetProtocolName(const QString& name) {
  protocolName_ = name;
  const int dot = name.indexOf(QLatin1Char('.'));
  shortName_ = dot < 0 ? name : name.left(dot);
}

void cPAMonitor::SetMemoryLimit(quint32 mib, quint32 triggerPosition) {
  memoryLimit_.store(mib);
  triggerPosition_.store(triggerPosition);
}

void cPAMonitor::SetRepetition(quint32 waitMode, bool repeat, qint32 count) {
  repeatWaitMode_ = qint32(waitMode);
  if (waitMode == 1) {
    repeat_ = repeat;
    repeatCount_ = count;
  } else {
    repeat_ = false;
  }
}

void cPAMonitor::SetWaitSeconds(qint32 seconds) {
  if (seconds < 1) seconds = 1;
  if (seconds > 300) seconds = 300;
  waitSeconds_.store(seconds);
}

void cPAMonitor::SetState(qint32 state) {
  state_.store(state);
  if (state != PostTrigger) return;
  if (action_.load() == 1) {
    emit sig_Run(false);
  } else if (action_.load() == 2) {
    qint32 idle = -1;
    countdown_.compare_exchange_strong(idle, 0);
  }
}

void cPAMonitor::On_Run(bool run) {
  if (!run) {
    StopWindow();
    return;
  }
  updateTimer_.start();
  startTime_ = QDateTime::currentDateTime();
  m_btnStop->setEnabled(true);
  m_ElapsedTime->setText(tr("---"));
  m_DeviceMemProgress->setRange(0, 100);
  m_DeviceMemProgress->setValue(0);
  m_ProtocolName->setText(protocolName_);
  countdown_.store(-1);
  exec();
}

void cPAMonitor::UpdateUI() {
  m_ElapsedTime->setText(FormatElapsedTime(startTime_.msecsTo(QDateTime::currentDateTime())));
  m_Status->setText(StateText(state_.load()));
  m_DeviceMemProgress->setValue(qBound(0, progress_.load(), 100));
  const qint32 activity = activity_.load();
  m_BusyProgress->setValue(qMin(std::abs(activity - previousActivity_), 100));
  previousActivity_ = activity;
  const qint32 countdown = countdown_.load();
  if (countdown >= 0) {
    countdown_.store(countdown + 1);
    if ((countdown + 1) / 2 >= waitSeconds_.load()) {
      countdown_.store(-1);
      emit sig_Run(false);
    }
  }
}

void cPAMonitor::on_m_btnStop_clicked() {
  m_btnStop->setEnabled(false);
  StopWindow();
}

void cPAMonitor::StopWindow() {
  if (!isVisible()) return;
  updateTimer_.stop();
  if (close()) emit sig_MonitorStop();
}
