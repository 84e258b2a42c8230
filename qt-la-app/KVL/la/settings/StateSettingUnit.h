#pragma once
// One clock input of the advanced state mode: whether it takes part, its
// edge kind, and the two qualifier rows (A, and B when OR is on) over all
// clock inputs.
#include <QWidget>

#include "trigger/record/StateClockSetting.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QStandardItemModel;
class QTableView;
class LaStateSetItemDelegate;

class StateSettingUnit : public QWidget {
  Q_OBJECT
 public:
  enum EdgeKind { KindLevel = 2, KindRising = 3, KindFalling = 4, KindEither = 5 };

  StateSettingUnit(int clockInputCount, int index, QWidget* parent);

  bool WriteToRecord(StateClockSetting* record) const;
  void LoadFromRecord(const StateClockSetting* record);
  void UpdateControls();

  int edgeKind() const;
  QString cellA(int column) const;
  QString cellB(int column) const;
  void setCellA(int column, const QString& text);
  void setCellB(int column, const QString& text);
  QTableView* tableA() const { return m_tbSettingA; }
  QFrame* frame() const { return m_frame; }
  LaStateSetItemDelegate* delegate() const { return m_delegate; }

 signals:
  void sigSettingChanged();

 public slots:
  void on_ckClkName_clicked();
  void on_ckOR_clicked();
  void on_cbClockCond_currentIndexChanged(int);

 private:
  QTableView* MakeTable(const char* name, QStandardItemModel* model);

  int m_count;
  int m_index;
  QStandardItemModel* m_modelA;
  QStandardItemModel* m_modelB;
  LaStateSetItemDelegate* m_delegate;
  QCheckBox* m_ckClkName;
  QComboBox* m_cbClockCond;
  QLabel* m_lbAnd;
  QFrame* m_frame;
  QTableView* m_tbSettingA;
  QCheckBox* m_ckOR;
  QTableView* m_tbSettingB;
};
