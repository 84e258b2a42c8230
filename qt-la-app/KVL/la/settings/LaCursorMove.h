#pragma once

#include "la/waveform/CHINFO.h"

#include <QMetaObject>
#include <QPointer>
#include <QWidget>

class QComboBox;
class QToolButton;

// The cursor-move panel of the tool bar's Cursor tab, bound to one waveform
// area: it follows the area's labels and cursors and asks the area to move
// the selected cursor by the chosen search kind.
class LaCursorMove : public QWidget {
  Q_OBJECT
 public:
  explicit LaCursorMove(QWidget* parent = nullptr);

  // Binds the panel to an area (null: nothing happens); connections to the
  // area bound before are removed.
  void SetWaveformArea(QObject* pWfmArea);
  QObject* WaveformAreaObject() const { return m_pArea; }
  void RetranslateUi();
  int LabelCount() const { return m_iLabelCount; }
  int CurrentCursor() const { return m_iCursor; }

 signals:
  void sig_CursorMoveByEdge(int iCursorIdx, int iRow, int iEdge, bool fForward);

 public slots:
  void on_LabelChanged(LPCHINFO lpChInfo, int iLabelCount, LPCHINFO lpBackup);
  void on_CursorMoved(int iCursorIdx);
  void on_LeftRightClicked();

 private:
  QPointer<QObject> m_pArea;
  QList<QMetaObject::Connection> m_lstConnections;
  QComboBox* cbSearchKind;
  QComboBox* cbEdge;
  QComboBox* cbPulse;
  QToolButton* bnLeft;
  QToolButton* bnRight;
  int m_iLabelCount = 0;
  int m_iCursor = 0;
  bool m_fForward = true;
};
