#pragma once

#include "la/waveform/CURSOR_INFO.h"

#include <QWidget>

class LaCursorMeas_Unit;
class QFrame;
class QToolButton;
class zQDataStream;

// The cursor measurement strip of a page: up to ten measurements between
// cursor pairs, all in one mode (0 frequency, 1 time, 2 sample count). The
// number shown follows the Options; the page file keeps the mode and every
// unit's pair, also of hidden units.
class LaCursorMeas : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kUnitCount = 10;
  // Options index of "Max. Logic Analyzer Cursor Measurement Tab Count".
  static constexpr int kUnitCountOption = 23;

  explicit LaCursorMeas(QWidget* page = nullptr);

  void UpdateUnitCount();
  void SetValueFont(const QFont& font);
  void SaveSettings(zQDataStream& stream) const;
  void LoadSettings(zQDataStream& stream);
  void ApplyLoadedSettings();
  int Mode() const { return m_iMode; }
  LaCursorMeas_Unit* Unit(int i) const { return i >= 0 && i < kUnitCount ? m_pUnits[i] : nullptr; }
  int ShownUnitCount() const;

 public slots:
  void onCursorUpdate(LPCURSOR_INFO lpCursorInfo);
  void onCursorMoved();
  void SampleRateChanged(quint64 hz);
  void on_pbFreq_clicked();
  void on_pbTime_clicked();
  void on_pbTrans_clicked();

 private:
  void SetCommonMode(int mode);

  int m_iMode = 1;
  LaCursorMeas_Unit* m_pUnits[kUnitCount] = {};
  QFrame* frCursorMeas;
  QToolButton* pbTime;
  QToolButton* pbFreq;
  QToolButton* pbTrans;
  int m_iPendingCount = 0;
  int m_iPendingMode = 1;
  int m_iPendingPairs[kUnitCount][2] = {};
  bool m_fPending = false;
};
