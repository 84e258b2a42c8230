#pragma once
// One state of the state-machine trigger editor: a coloured header with its
// number, an editable description, its branches (one IF, ELSE IFs, at most
// one ELSE, four at most) and the buttons to add branches and move the
// state. It collapses into a summary of its branches, writes and reads its
// records and passes state renumbering down to its branches.
#include <QColor>
#include <QList>
#include <QPixmap>
#include <QStringList>
#include <QWidget>

#include "trigger/record/ClauseRecords.h"

class ClauseStateClickFilter;
class IFContainer;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;

class ClauseState : public QWidget {
  Q_OBJECT
 public:
  ClauseState(const QStringList* labelNames, const QList<int>* labelBits, int index,
              QWidget* parent = nullptr);
  ~ClauseState() override;

  static QColor StateColor(int n);
  static bool StateHasDarkText(int n) { return n != 15; }

  void SetIndex(int index);
  int Index() const { return index; }
  void SetMoveEnabled(bool up, bool down);
  void AddContainer(int kind);
  void RefreshView();
  void BuildFolderPixmaps();
  QString SummaryText() const;
  void Serialize(QList<ClauseStateRecord>* states, QList<ClauseBranchRecord>* branches,
                 QList<ClauseConditionRecord>* conditions) const;
  void Load(QList<ClauseStateRecord>* states, QList<ClauseBranchRecord>* branches,
            QList<ClauseConditionRecord>* conditions);
  void RemapGotoTargets(const QList<int>& map);
  const QList<IFContainer*>& Branches() const { return branches; }
  bool IsCollapsed() const { return collapsed; }

  QWidget* wdStateDisplay;
  QToolButton* bnDelState;
  QLabel* lbFolder;
  QLabel* lbState;
  QWidget* wdDescription;
  QLabel* lbDescription;
  QLineEdit* edDescription;
  QLabel* lbFolderDisplay;
  QWidget* wdControlBtn;
  QToolButton* bnAddElseIf;
  QPushButton* bnAddElse;
  QToolButton* bnMoveUp;
  QToolButton* bnMoveDown;

 signals:
  void sig_DeleteState();
  void sig_MoveUp();
  void sig_MoveDown();

 public slots:
  void on_bnDelState_clicked();
  void on_bnMoveUp_clicked();
  void on_bnMoveDown_clicked();
  void on_bnAddElseIf_clicked();
  void on_bnAddElse_clicked();
  void on_DeleteIfContainer();
  void on_LabelClicked(QObject* object);
  void on_DescpEditFinished();

 private:
  void RemoveContainer(IFContainer* branch);

  QList<IFContainer*> branches;
  int index = 0;
  const QStringList* labelNames;
  const QList<int>* labelBits;
  bool collapsed = false;
  ClauseStateClickFilter* eventFilter = nullptr;
  QPixmap collapsedPixmap;
  QPixmap expandedPixmap;
  bool pixmapsBuilt = false;
  QVBoxLayout* vlLayout;
};
