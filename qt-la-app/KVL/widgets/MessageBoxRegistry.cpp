#include "widgets/MessageBoxRegistry.h"

#include <QObject>
#include <QWidget>
#include <vector>

namespace {

struct Entry {
  const QWidget* parent;
  QString key;
};

std::vector<Entry>& Entries() {
  static std::vector<Entry> entries;
  return entries;
}

}  // namespace

bool MessageBoxRegistry::IsSuppressed(const QWidget* parent, const QString& questionKey) {
  for (const Entry& e : Entries()) {
    if (e.parent == parent && e.key == questionKey) return true;
  }
  return false;
}

void MessageBoxRegistry::Suppress(const QWidget* parent, const QString& questionKey) {
  if (IsSuppressed(parent, questionKey)) return;
  bool parentKnown = false;
  for (const Entry& e : Entries()) parentKnown = parentKnown || e.parent == parent;
  Entries().push_back({parent, questionKey});
  if (parent && !parentKnown) {
    QObject::connect(parent, &QObject::destroyed, [parent]() { MessageBoxRegistry::Forget(parent); });
  }
}

void MessageBoxRegistry::Forget(const QWidget* parent) {
  auto& entries = Entries();
  for (auto it = entries.begin(); it != entries.end();) {
    it = it->parent == parent ? entries.erase(it) : it + 1;
  }
}
