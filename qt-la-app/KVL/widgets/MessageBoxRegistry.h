#pragma once

#include <QString>

class QWidget;

// Remembers, for the rest of the process, the questions the user asked not to
// see again. A choice belongs to one question (its parent window, title, icon
// and text): ticking "don't show again" on one box must never answer another,
// unrelated box of the same window, such as an overwrite question. GUI thread
// only.
class MessageBoxRegistry {
 public:
  static bool IsSuppressed(const QWidget* parent, const QString& questionKey);
  static void Suppress(const QWidget* parent, const QString& questionKey);
  // Entries of a destroyed parent are dropped, so that a new window created
  // at the same address does not inherit them.
  static void Forget(const QWidget* parent);
};
