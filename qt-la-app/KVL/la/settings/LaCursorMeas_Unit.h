#pragma once

#include "la/waveform/CURSOR_INFO.h"

#include <QWidget>

class QAction;
class QLabel;
class QMenu;
class QToolButton;

// One measurement of the cursor strip: two cursor buttons and the value
// between them (frequency, signed time or sample count). It reads the
// waveform area's cursor block at every refresh, never a copy of it.
class LaCursorMeas_Unit : public QWidget {
  Q_OBJECT

 public:
  LaCursorMeas_Unit(int index, QWidget* parent = nullptr);

  void SetCursorInfo(LPCURSOR_INFO lpCursorInfo);
  void SetCursors(int first, int second);
  void GetCursors(int* first, int* second) const;
  void SetMode(int mode);
  void SetSampleRate(quint64 hz);
  void SetValueFont(const QFont& font);
  void UpdateValue();
  QString ValueText() const;
  QMenu* CursorMenu() const { return m_pMenu; }

 public slots:
  void on_pbCursorA_clicked();
  void on_pbCursorB_clicked();
  void onCursorMenuASelected(QAction* pAction);
  void onCursorMenuBSelected(QAction* pAction);

 private:
  void RefreshButtons();
  static int CursorFromMenuText(const QString& text);

  int m_iIndex;
  int m_iFirst;
  int m_iSecond;
  int m_iMode = 1;
  quint64 m_u64SampleRate = 200000000;
  LPCURSOR_INFO m_pCursorInfo = nullptr;
  QMenu* m_pMenu;
  QToolButton* pbCursorA;
  QToolButton* pbCursorB;
  QLabel* lbValue;
};
