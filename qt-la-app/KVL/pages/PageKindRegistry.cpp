#include "pages/PageKindRegistry.h"

#include "pages/VirtualSubWindow.h"

PageKindRegistry& PageKindRegistry::Instance() {
  static PageKindRegistry registry;
  return registry;
}

bool PageKindRegistry::Register(const PageKindInfo& info) {
  if (!info.create) return false;
  for (PageKindInfo& known : kinds_) {
    if (known.kind == info.kind) {
      known = info;
      return true;
    }
  }
  kinds_.append(info);
  return true;
}

void PageKindRegistry::Unregister(int kind) {
  for (int i = 0; i < kinds_.size(); ++i) {
    if (kinds_[i].kind == kind) {
      kinds_.removeAt(i);
      return;
    }
  }
}

const PageKindInfo* PageKindRegistry::Find(int kind) const {
  for (const PageKindInfo& known : kinds_)
    if (known.kind == kind) return &known;
  return nullptr;
}

QList<int> PageKindRegistry::Kinds() const {
  QList<int> codes;
  for (const PageKindInfo& known : kinds_) codes.append(known.kind);
  return codes;
}

VirtualSubWindow* PageKindRegistry::Create(int kind, QWidget* parent) const {
  const PageKindInfo* info = Find(kind);
  return info ? info->create(parent) : nullptr;
}

bool PageKindRegistry::IsLogicAnalyzer(int kind) const {
  const PageKindInfo* info = Find(kind);
  return info && info->family == PageKindInfo::Family::LogicAnalyzer;
}
