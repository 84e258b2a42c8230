#include "widgets/CopyAnimation.h"

#include <QTimer>
#include <atomic>

#include "widgets/ZqBusyWidget.h"

namespace {
// Shared by every busy dialog, so a second copy continues the dot cycle.
std::atomic<int> g_copyTicks{0};
}  // namespace

CopyAnimation::CopyAnimation(ZqBusyWidget* busy, std::function<int()> progress, QObject* parent)
    : QObject(parent), m_busy(busy), m_progress(std::move(progress)), m_timer(new QTimer(this)) {
  connect(m_timer, &QTimer::timeout, this, &CopyAnimation::on_ProgTimer);
  m_timer->start(300);
}

void CopyAnimation::on_ProgTimer() {
  if (!m_progress || m_busy == nullptr || m_progress() != 0) return;
  const int ticks = ++g_copyTicks;
  m_busy->SetText(QStringLiteral("Copying File") + QString((ticks % 4) + 1, QLatin1Char('.')));
}
