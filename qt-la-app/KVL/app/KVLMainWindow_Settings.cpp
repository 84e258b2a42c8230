#include <memory>

#include "app/KVLMainWindow.h"
#include "core/DisplayFonts.h"
#include "pages/VirtualSubWindow.h"
#include "widgets/EnvSettingDlg.h"
#include "widgets/FontSettingDlg.h"

void KVLMainWindow::onEnvSettingClicked() {
  auto dialog = std::make_unique<EnvSettingDlg>(this);
  if (dialog->exec() != QDialog::Accepted) return;
  const QList<int> changed = dialog->GetChangedIndexes();
  if (changed.isEmpty()) return;
  for (int i = 0; i < PageCount(); ++i)
    if (VirtualSubWindow* page = PageAt(i)) page->ApplyEnvSettings(changed);
}

void KVLMainWindow::onFontSettingClicked() {
  auto dialog = std::make_unique<FontSettingDlg>(this);
  if (dialog->exec() != QDialog::Accepted) return;
  const QList<int> codes{DisplayFontChangeCode};
  for (int i = 0; i < PageCount(); ++i)
    if (VirtualSubWindow* page = PageAt(i)) page->ApplyEnvSettings(codes);
  update();
}
