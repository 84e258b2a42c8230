#pragma once
// Finds the state-machine trigger editor from any of its widgets and
// forwards the rows' and branches' requests to it. Without a dialog every
// function does nothing and answers its default (0 states, 200 MHz, no
// timers, no cursors, an empty clipboard). Also the small helpers the rows,
// branches and states share.
#include <QColor>
#include <QEvent>
#include <QList>
#include <QString>

#include "trigger/record/ClauseRecords.h"
#include "trigger/statemachine/ClauseDialogServices.h"

class QDialog;
class QWidget;

// Posted to the dialog by any edit that may change the compiled trigger;
// the dialog re-evaluates its status for each.
class ClauseRefreshEvent : public QEvent {
 public:
  static constexpr int kType = 1256;
  ClauseRefreshEvent() : QEvent(QEvent::Type(kType)) {}
};

constexpr uint64_t kClauseDefaultSampleRate = 200000000;

void SetCurrentClauseDialog(QDialog* dialog);
// The registered dialog, else the first ancestor named "ClauseSettingDialog"
// (which is then registered); null when there is none.
QDialog* FindClauseDialog(const QWidget* widget);

void PostClauseRefresh(const QWidget* widget);
int ClauseStateCount(const QWidget* widget);
uint64_t ClauseSampleRate();
bool IsTimerResource(int resource, const QWidget* widget);
bool GetCursorInfo(ClauseCursorTable* out, const QWidget* widget);
bool ConditionsFromCursor(int cursor, QList<ClauseConditionRecord>* out, const QWidget* widget);
bool GetClauseClipboard(ClauseBranchRecord* branch, QList<ClauseConditionRecord>* conditions,
                        const QWidget* widget);
void SetClauseClipboard(const ClauseBranchRecord& branch, const QList<ClauseConditionRecord>& conditions,
                        const QWidget* widget);
void ConnectBranchToDialog(QWidget* branch);
void DisconnectBranchFromDialog(QWidget* branch);

QString PreformattedHtml(const QString& text, const QString& fontFamily = QString());
QString ClauseHtmlBold(const QString& text);
QString ClauseHtmlColorText(const QString& text, const QColor& colour);
QString ClauseHtmlBackColorText(const QString& text, const QColor& colour);
