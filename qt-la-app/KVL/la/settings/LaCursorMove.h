#pragma once

#include "la/waveform/CHINFO.h"

#include <QMetaObject>
#include <QPointer>
#include <QWidget>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QSpinBox;
class QToolButton;

// The cursor-move panel of the tool bar's Cursor tab. It collects and
// checks what to search for (an edge, a time step, a value or decoded text,
// a pulse width) and asks the bound waveform area to move the selected
// cursor, or a group of consecutive cursors, to the next or previous match.
// The remote commands fill it and start it through the same entry points.
class LaCursorMove : public QWidget {
  Q_OBJECT

 public:
  enum MoveType { ByEdge = 0, ByTime = 1, ByValueMatch = 2, SearchPulseWidth = 3 };
  static constexpr const char* kInvalidStyle = "background-color: rgb(255, 0, 0);";

  explicit LaCursorMove(QWidget* parent = nullptr);

  // Binds the panel to an area (null: nothing happens); connections to the
  // area bound before are removed.
  void SetWaveformArea(QObject* pWfmArea);
  QObject* WaveformAreaObject() const { return m_pArea; }
  void RetranslateItems();
  void RetranslateUi() { RetranslateItems(); }
  QSize sizeHint() const override { return minimumSizeHint(); }
  int LabelCount() const { return m_iLabelCount; }
  int SelectedCursor() const { return m_iSelCursor; }
  bool GroupStart() const { return m_fGroupStart; }
  static QIcon CursorIcon(int cursor);

  // Remote entry points: each fills the panel as a person would.
  bool SetEdgeSearch(const QString& channelText, int edgeCount, int edgeType);
  bool SetTimeSearch(qint64 ps);
  bool SetValueMatchSearch(const QString& labelName, const QString& valueText);
  bool SetPulseWidthSearch(const QString& labelName, int pulseType, int condition, qint64 t1Ps, qint64 t2Ps);
  bool StartSearch(int direction, int cursor, int count);

  // A time field read as ps; false when its text is no number or the time
  // does not fit (negative or beyond 64 bits).
  static bool ReadTimeField(const QString& text, int unitIndex, qint64* ps);

 signals:
  void sig_CursorMoveByEdge(int iRefCursor, int iCursor, int iCursorCount, bool fMoveRight, int iChannel,
                            int iEdgeCount, int iEdgeType);
  void sig_CursorMoveByTime(int iRefCursor, int iCursor, int iCursorCount, bool fMoveRight,
                            quint64 i64Time_ps);
  void sig_CursorMoveByValueMatch(int iRefCursor, int iCursor, int iCursorCount, bool fMoveRight, int iLabel,
                                  quint64 i64Value, quint64 i64Mask);
  void sig_CursorMoveByTextMatch(int iRefCursor, int iCursor, int iCursorCount, bool fMoveRight, int iLabel,
                                 QString strText);
  void sig_CursorMoveSearchPulseWidth(int iRefCursor, int iCursor, int iCursorCount, bool fMoveRight,
                                      int iLabel, int iPulseType, int iCondition, qint64 iT1_ps,
                                      qint64 iT2_ps);

 public slots:
  void on_LeftRightClicked();
  void on_LeftRightMultipleClicked();
  void on_CursorSelect(QAction* pAction);
  void on_CursorMoved(int iCursorIdx);
  void on_LabelChanged(LPCHINFO lpChInfo, int iLabelCount, LPCHINFO lpChBackup);
  void on_cbMoveType_currentIndexChanged(int index);
  void on_cbTimeCondition_currentIndexChanged(int index);

 private:
  void BuildForm();
  void RebuildLabelLists();
  void UpdateSubPanels();
  void SendRequest(int ref, int count, bool right);
  static void WriteTimeField(QLineEdit* edit, QComboBox* unit, qint64 ps);
  const CHINFO* LabelRecord(int index) const;

  QPointer<QObject> m_pArea;
  QList<QMetaObject::Connection> m_lstConnections;
  int m_iLabelCount = 0;
  int m_iSelCursor = 1;
  bool m_fGroupStart = true;

  QComboBox* cbMoveType;
  QWidget* wdByEdgeItem;
  QComboBox* cbChannel;
  QComboBox* cbEdgeCount;
  QComboBox* cbEdgeSelect;
  QWidget* wdByTimeItem;
  QLineEdit* edTimePeriod;
  QComboBox* cbTimeUnit;
  QWidget* wdByValueMathItem;
  QComboBox* cbLabel;
  QLineEdit* edValueMatch;
  QWidget* wdByPulseWidth;
  QComboBox* cbLabel_Pulse;
  QComboBox* cbPulseType;
  QComboBox* cbTimeCondition;
  QLabel* lbConditionText;
  QLineEdit* edPulseTime;
  QComboBox* cbPulseT1Unit;
  QLabel* lbConditionText2;
  QLineEdit* edPulseTime2;
  QComboBox* cbPulseT2Unit;
  QToolButton* bnLeft;
  QToolButton* bnCursorSel;
  QToolButton* bnRight;
  QSpinBox* spCursorCount;
  QToolButton* bnMultiLeft;
  QToolButton* bnMultiRight;
  QMenu* m_pCursorMenu;
};
