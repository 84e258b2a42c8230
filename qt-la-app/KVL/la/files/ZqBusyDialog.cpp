#include "la/files/ZqBusyDialog.h"

#include <QTimer>
#include <QVBoxLayout>

#include <atomic>

#include "widgets/ZqBusyWidget.h"

namespace {
// Shared by every busy window of the process, so that a new one goes on
// with the dots where the last one was.
std::atomic<int> dotCounter{0};

double ReadShared(const double* value) {
  double v = 0;
  __atomic_load(value, &v, __ATOMIC_RELAXED);
  return v;
}
}  // namespace

ZqBusyDialog::ZqBusyDialog(const double* progress, QWidget* parent) : QDialog(parent), progress_(progress) {
  setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint & ~Qt::WindowCloseButtonHint) |
                 Qt::CustomizeWindowHint);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  busy_ = new ZqBusyWidget(this);
  layout->addWidget(busy_);
  if (progress_) {
    busy_->SetText(tr("Copying File"));
    timer_ = new QTimer(this);
    connect(timer_, &QTimer::timeout, this, &ZqBusyDialog::on_ProgTimer);
    timer_->start(300);
  }
  setFixedSize(160, 100);
  busy_->CenterSpinner(rect());
}

ZqBusyDialog::~ZqBusyDialog() { delete timer_; }

void ZqBusyDialog::on_ProgTimer() {
  if (!progress_ || ReadShared(progress_) != 0.0) return;
  const int n = ++dotCounter;
  busy_->SetText(tr("Copying File") + QString(n % 4 + 1, QLatin1Char('.')));
}
