#include "core/UserNotice.h"

#include <QMutex>
#include <QMutexLocker>

#include "core/logging/cSystemLog.h"

namespace {

QMutex handlerLock;

UserNoticeHandler& installed() {
  static UserNoticeHandler handler;
  return handler;
}

}  // namespace

UserNoticeHandler SetUserNoticeHandler(UserNoticeHandler handler) {
  QMutexLocker lock(&handlerLock);
  UserNoticeHandler before = std::move(installed());
  installed() = std::move(handler);
  return before;
}

void ShowUserNotice(UserNoticeKind kind, const QString& title, const QString& text) {
  UserNoticeHandler handler;
  {
    QMutexLocker lock(&handlerLock);
    handler = installed();
  }
  if (handler) {
    handler(kind, title, text);
    return;
  }
  WriteSystemLog(kind == UserNoticeKind::Critical ? 1 : 2, (title + ": " + text).toUtf8(), __LINE__);
}
