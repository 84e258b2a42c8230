#pragma once
// One branch (IF, ELSE IF or ELSE) of a state-machine trigger state: its
// condition rows joined by AND/OR (AND binds tighter, the rows show the
// brackets), the IF's occurrence requirement, the THEN actions and the next
// step. It writes itself as a ClauseBranchRecord with its rows' condition
// records and restores itself from them.
#include <QList>
#include <QStringList>
#include <QWidget>

#include "trigger/record/ClauseRecords.h"

class ClauseState;
class IFComponent;
class QAction;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QMenu;
class QSpinBox;
class QToolButton;
class QVBoxLayout;

class IFContainer : public QWidget {
  Q_OBJECT
 public:
  IFContainer(const QStringList* labelNames, const QList<int>* labelBits, int branchKind, ClauseState* state);
  ~IFContainer() override;

  int BranchKind() const { return branchKind; }
  const QList<IFComponent*>& Rows() const { return rows; }
  void AddConditionRow(int rowKind);
  QString BranchText(int stateIndex) const;
  void GetBranchData(QList<ClauseBranchRecord>* branches, QList<ClauseConditionRecord>* conditions) const;
  void LoadBranchData(const ClauseBranchRecord& record, QList<ClauseConditionRecord>* conditions);
  void RemapGotoState(const QList<int>& table);
  QString ActionText() const;
  void RefreshActionTexts();
  void RefreshRows();
  int64_t ActionBits() const;
  QList<QAction*> Actions() const { return actions; }

  QLabel* lbIF;
  QVBoxLayout* vlCondition;
  QToolButton* bnAddCondition;
  QToolButton* bnEdit;
  QLabel* lbPlaceHolder;
  QComboBox* cbOccurSel;
  QSpinBox* spOccurCnt;
  QDoubleSpinBox* spOccurTime;
  QComboBox* cbOccurTimeUnit;
  QLabel* lbThen;
  QLabel* lbActionText;
  QToolButton* bnAddAction;
  QComboBox* cbSingleAction;

 signals:
  void sig_DeleteIfContainer();

 public slots:
  void on_bnAddCondition_clicked();
  void on_DeleteCondition();
  void on_ConditionAndOrLogicChanged();
  void on_cbSingleAction_currentIndexChanged(int index);
  void onActionMenuTriggered(QAction* action);
  void onEditMenuTriggered(QAction* action);
  void on_cbOccurSelChanged(int index);
  void on_StateCntChanged();
  void onTimerCounterResourceChanged();
  void on_spOccurTime_valueChanged(double value);
  void on_spOccurCnt_valueChanged(int value);
  void on_cbOccurTimeUnit_currentIndexChanged(int index);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int StateIndex() const;
  void FillNextSteps();
  void RemoveRow(IFComponent* row);

  int branchKind;
  bool loading = false;
  QList<IFComponent*> rows;
  const QStringList* labelNames;
  const QList<int>* labelBits;
  QMenu* actionMenu;
  QMenu* editMenu;
  QList<QAction*> actions;
  ClauseState* state;
  bool suppressRefresh = false;
};
