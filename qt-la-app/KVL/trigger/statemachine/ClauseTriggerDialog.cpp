#include "trigger/statemachine/ClauseTriggerDialog.h"

#include "trigger/clauseui/TriggerResources.h"
#include "trigger/statemachine/ClauseSettingDlg.h"

LevelTriggerEdit::Result RunClauseTriggerDialog(ClauseTriggerEdit& edit, const QVector<ClauseLabel>& labels,
                                                QWidget* parent) {
  InitTriggerResources();
  ClauseSettingDlg dialog(labels, edit.sampleRate, edit.channelCount, edit.highRate, edit.counterOnly,
                          parent);
  dialog.setWindowTitle(QStringLiteral("Parallel Clause ") + QObject::tr("Trigger Settings"));
  if (!edit.data.isEmpty())
    dialog.LoadClauseData(reinterpret_cast<const uint8_t*>(edit.data.constData()), edit.data.size(), false);
  if (dialog.exec() != QDialog::Accepted) return LevelTriggerEdit::Result::Cancelled;
  edit.data = dialog.SerializeClause();
  return LevelTriggerEdit::Result::Accepted;
}
