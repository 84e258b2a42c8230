#pragma once
// One condition row of a state-machine trigger branch: a label compared
// with a bit pattern or tested for an edge, a timer/counter resource's
// condition, or "Anything". The first row carries the branch keyword, the
// others are joined to the row above by AND or OR. A row turns itself into
// a ClauseConditionRecord and back, and asks the dialog to re-evaluate
// after every change that can alter the compiled trigger.
#include <QList>
#include <QStringList>
#include <QWidget>
#include <memory>

#include "trigger/record/ClauseRecords.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QTimer;
class QToolButton;
class cEditValueChecker;

class IFComponent : public QWidget {
  Q_OBJECT
 public:
  static constexpr int ConditionAnything = 0x10000;
  static constexpr int ConditionTimerCounter = 0x1000;

  IFComponent(int rowKind, const QStringList& labelNames, const QList<int>* labelBits,
              QWidget* parent = nullptr);
  ~IFComponent() override;

  void SetRowMode(int rowKind, int bracketMode);
  void SetDeleteVisible(bool visible);
  bool IsOr() const;
  QString ConditionText() const;
  void GetCondition(QList<ClauseConditionRecord>* conditions) const;
  void SetCondition(const ClauseConditionRecord& record);
  void UpdateRowView();

  int RowKind() const { return rowKind; }
  int BracketMode() const { return bracketMode; }

  // The form's widgets, named as in the designer form.
  QLabel* lbLeftBlank;
  QComboBox* cbAndOr;
  QLabel* lbLBracket;
  QComboBox* cbConditionSel;
  QComboBox* cbCmpTypeEdge;
  QLabel* lbTimerCounterCond;
  QWidget* wdEdgeCmp;
  QComboBox* cbEdgeSel;
  QWidget* wdValueCmp;
  QLineEdit* edT1;
  QToolButton* bnDel;
  QLabel* lbRBracket;

 signals:
  void sig_DelBtnClicked();
  void sig_AndOrLogicChanged();

 public slots:
  void onAndOrLogicChanged(int index);
  void onConditionSelChanged(int index);
  void on_edT1_textChanged(const QString& text);
  void on_UpdateTimer();
  void on_edT1_editingFinished();

 private:
  int CurrentId() const;
  int BitsOfItem(int index) const;
  int LabelCount() const { return labelCount; }

  int rowKind;
  int bracketMode = 3;
  const QList<int>* labelBits;
  int labelCount;
  QTimer* updateTimer;
  std::unique_ptr<cEditValueChecker> valueChecker;
};
