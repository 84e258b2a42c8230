// The open-file, language and quick-setup menus of the tool bar.
#include <QAction>
#include <QMenu>
#include <QToolButton>

#include "core/PathUtil.h"
#include "core/pagefile/PageFileProbe.h"
#include "device/DeviceLibrary.h"
#include "device/capture/DeviceCapabilities.h"
#include "device/capture/QuickEnvironmentTable.h"
#include "la/toolbar/LaToolBar.h"
#include "la/toolbar/LaToolBarForm.h"
#include "widgets/ProtocolPickerWidget.h"

namespace {
// Families whose quick setup picks a decoder instead of a storage probe.
bool UsesProtocolPicker(int family) { return family == 2 || family == 3 || family == 4 || family == 11; }
constexpr int kRecentPathLength = 32;
}  // namespace

void LaToolBar::BuildOpenFileMenu() {
  QStringList files;
  if (!m_pPage || !m_pOpenFileMenu || !m_Queries.recentFiles || !m_Queries.recentFiles(&files)) return;
  m_pOpenFileMenu->clear();
  m_pOpenFileMenu->addAction(tr("Open File..."));
  if (!files.isEmpty()) {
    QMenu* recent = m_pOpenFileMenu->addMenu(tr("Recent Files"));
    for (const QString& path : files) {
      const int kind = ProbePageFileType(path);
      QString prefix = QStringLiteral("[Unknown] ");
      QIcon icon;
      if (kind == 1) {
        prefix = QStringLiteral("[LA] ");
        icon = QIcon(":/icon/res/XWT_LARpt.png");
      } else if (kind == 2) {
        prefix = QStringLiteral("[PA] ");
        icon = QIcon(":/icon/res/XWT_PARpt.png");
      }
      QAction* entry = recent->addAction(icon, prefix + ElidePath(path, kRecentPathLength));
      entry->setToolTip(path);
      entry->setData(path);
    }
    recent->setToolTipsVisible(true);
  }
  m_pOpenFileMenu->setToolTipsVisible(true);
}

void LaToolBar::on_OpenFileMenuClicked(QAction* pAction) {
  if (!pAction) return;
  if (pAction->data().isValid())
    emit sig_bnOpenSelFile(pAction->data().toString());
  else
    emit sig_bnOpenFile_clicked();
}

void LaToolBar::onbnLanguageMenu_clicked(QAction* pAction) {
  if (!m_pLanguageMenu || !pAction) return;
  static const char* const kCodes[] = {"en", "zh_TW", "zh_CN"};
  const int at = m_pLanguageMenu->actions().indexOf(pAction);
  if (at < 0 || at > 2) return;
  QString code = QString::fromLatin1(kCodes[at]);
  emit sig_bnCh2Language(code);
}

void LaToolBar::BuildQuickEnvMenu() {
  if (!m_pQuickSetMenu) return;
  m_pQuickSetMenu->clear();
  if (UsesProtocolPicker(DeviceFamily)) {
    m_pQuickSetMenu->addAction(tr("Default (LA)"))->setData(0);
    const QStringList protocols = m_Queries.protocolNames ? m_Queries.protocolNames() : QStringList();
    if (ProtocolPickerWidget* picker = ShowProtocolPicker(m_pQuickSetMenu, protocols))
      connect(picker, &ProtocolPickerWidget::sig_ProtocolSelected, this,
              &LaToolBar::on_QuickSetProtocolPicked);
    return;
  }
  for (const QuickEnvironment& env : QuickEnvironments()) {
    if (env.tips.empty()) {
      const QString name = QString::fromLatin1(env.name);
      m_pQuickSetMenu->addAction(name.isEmpty() ? tr("Default (LA)") : name)->setData(env.id);
      continue;
    }
    QMenu* sub = m_pQuickSetMenu->addMenu(QString::fromLatin1(env.name));
    for (size_t i = 0; i < env.tips.size(); ++i)
      sub->addAction(QString::fromLatin1(env.tips[i].name))->setData(int(i) * 65536 | env.id);
  }
}

void LaToolBar::UpdateQuickEnvEnables() {
  if (UsesProtocolPicker(DeviceFamily) || !m_pPage || !m_pQuickSetMenu) return;
  const QList<int> ids = CaptureFirmwareIds();
  QList<QAction*> actions = m_pQuickSetMenu->actions();
  for (int i = 0; i < actions.size(); ++i) {
    if (QMenu* sub = actions[i]->menu()) actions += sub->actions();
  }
  for (QAction* a : actions) {
    const QuickEnvironment* env = FindQuickEnvironment(a->data().toInt() & 0xff);
    a->setEnabled(env && IsTriggerTypeSupported(ids, env->triggerKind));
  }
}

void LaToolBar::on_QuickSetProtocolPicked(QString strDisplayName) {
  if (strDisplayName.isEmpty()) return;
  if (m_pQuickSetMenu) m_pQuickSetMenu->close();
  AddRecentProtocol(strDisplayName);
  emit sig_QuickEnvSelectLA(strDisplayName);
}
