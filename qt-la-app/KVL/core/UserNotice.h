#pragma once

#include <QString>
#include <functional>

// How code below the user interface tells a person something (a missing
// library, an unreachable folder). The program installs a handler that shows
// a message box; without one (remote control, headless capture, tests) a
// notice goes to the start-up log instead, so nothing below the pages needs
// a widget.
enum class UserNoticeKind { Warning, Critical };

using UserNoticeHandler = std::function<void(UserNoticeKind kind, const QString& title, const QString& text)>;

// Replaces the handler; an empty one returns to logging only. Returns the
// handler that was installed before.
UserNoticeHandler SetUserNoticeHandler(UserNoticeHandler handler);
// Hands the notice to the installed handler, else writes it to the start-up log.
void ShowUserNotice(UserNoticeKind kind, const QString& title, const QString& text);
