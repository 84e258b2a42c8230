#include "trigger/statemachine/ClauseDialogLink.h"

#include <QColor>
#include <QCoreApplication>
#include <QDialog>
#include <QPointer>
#include <QWidget>

namespace {

// Guarded: a destroyed dialog leaves a null registration, never a dangling
// one, even when the next dialog has not registered yet.
QPointer<QDialog>& Current() {
  static QPointer<QDialog> current;
  return current;
}

ClauseDialogServices* Services(const QWidget* widget) {
  return dynamic_cast<ClauseDialogServices*>(FindClauseDialog(widget));
}

QString Rgb(const QColor& c) { return c.name(QColor::HexRgb).mid(1).toUpper(); }

}  // namespace

void SetCurrentClauseDialog(QDialog* dialog) { Current() = dialog; }

QDialog* FindClauseDialog(const QWidget* widget) {
  if (Current()) return Current().data();
  for (QWidget* w = widget ? widget->parentWidget() : nullptr; w; w = w->parentWidget()) {
    if (w->accessibleName() == QLatin1String("ClauseSettingDialog")) {
      if (auto* d = qobject_cast<QDialog*>(w)) {
        Current() = d;
        return d;
      }
    }
  }
  return nullptr;
}

void PostClauseRefresh(const QWidget* widget) {
  if (QDialog* d = FindClauseDialog(widget)) QCoreApplication::postEvent(d, new ClauseRefreshEvent());
}

int ClauseStateCount(const QWidget* widget) {
  const ClauseDialogServices* s = Services(widget);
  return s ? s->StateCount() : 0;
}

uint64_t ClauseSampleRate() {
  const auto* s = dynamic_cast<ClauseDialogServices*>(Current().data());
  return s ? s->SampleRate() : kClauseDefaultSampleRate;
}

bool IsTimerResource(int resource, const QWidget* widget) {
  if (resource < 0 || resource > 3) return false;
  const ClauseDialogServices* s = Services(widget);
  return s && s->IsTimer(resource);
}

bool GetCursorInfo(ClauseCursorTable* out, const QWidget* widget) {
  const ClauseDialogServices* s = Services(widget);
  return s && out && s->CursorTable(out);
}

bool ConditionsFromCursor(int cursor, QList<ClauseConditionRecord>* out, const QWidget* widget) {
  const ClauseDialogServices* s = Services(widget);
  return s && out && cursor >= 0 && cursor <= 25 && s->GetCursorValues(cursor, out);
}

bool GetClauseClipboard(ClauseBranchRecord* branch, QList<ClauseConditionRecord>* conditions,
                        const QWidget* widget) {
  const ClauseDialogServices* s = Services(widget);
  return s && branch && conditions && s->GetClipboard(branch, conditions);
}

void SetClauseClipboard(const ClauseBranchRecord& branch, const QList<ClauseConditionRecord>& conditions,
                        const QWidget* widget) {
  if (ClauseDialogServices* s = Services(widget)) s->SetClipboard(branch, conditions);
}

void ConnectBranchToDialog(QWidget* branch) {
  QDialog* d = FindClauseDialog(branch);
  if (!d || !branch) return;
  QObject::connect(d, SIGNAL(sig_TimerCounterChanged()), branch, SLOT(onTimerCounterResourceChanged()));
  QObject::connect(d, SIGNAL(sig_StateNumberChanged()), branch, SLOT(on_StateCntChanged()));
}

void DisconnectBranchFromDialog(QWidget* branch) {
  QDialog* d = FindClauseDialog(branch);
  if (!d || !branch) return;
  QObject::disconnect(d, SIGNAL(sig_TimerCounterChanged()), branch, SLOT(onTimerCounterResourceChanged()));
  QObject::disconnect(d, SIGNAL(sig_StateNumberChanged()), branch, SLOT(on_StateCntChanged()));
}

QString PreformattedHtml(const QString& text, const QString& fontFamily) {
  if (fontFamily.isEmpty())
    return QStringLiteral("<pre><span style=\" font-family:'Courier';\">") + text +
           QStringLiteral("</span></pre>");
  return (QStringLiteral("<pre><span style=\" font-family:'%1';\">") + text + QStringLiteral("</span></pre>"))
      .arg(fontFamily);
}

QString ClauseHtmlBold(const QString& text) { return QStringLiteral("<b>") + text + QStringLiteral("</b>"); }

QString ClauseHtmlColorText(const QString& text, const QColor& colour) {
  return QStringLiteral("<span style=\"color:#%1;\">%2</span>").arg(Rgb(colour), text);
}

QString ClauseHtmlBackColorText(const QString& text, const QColor& colour) {
  return QStringLiteral("<span style=\"background-color:#%1;\">%2</span>").arg(Rgb(colour), text);
}
