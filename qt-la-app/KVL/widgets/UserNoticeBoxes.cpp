#include "widgets/UserNoticeBoxes.h"

#include <QMessageBox>

#include "core/UserNotice.h"

void InstallUserNoticeBoxes() {
  SetUserNoticeHandler([](UserNoticeKind kind, const QString& title, const QString& text) {
    if (kind == UserNoticeKind::Critical)
      QMessageBox::critical(nullptr, title, text);
    else
      QMessageBox::warning(nullptr, title, text, QMessageBox::Ok);
  });
}
