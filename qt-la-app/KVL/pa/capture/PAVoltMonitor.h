#pragma once

#include "pa/PAReportRecord.h"
#include "pa/capture/VoltDetectSetting.h"

#include <QList>
#include <QVector>
#include <QtGlobal>

// Turns the supply-rail levels the storage probe reports along with the
// bus records into report rows such as "A0 =3.30V": at the first record
// after the start time, then every (row interval + 1)-th record, and
// whenever a level moves by more than the set change, hits a range end or
// fails a rail limit. Levels are in 10 mV units, times in picoseconds. The
// owning decoder writes CurrentLevel and takes Rows() and Results().
class PAVoltMonitor {
 public:
  static constexpr int kFullScale = 400;

  PAVoltMonitor();
  ~PAVoltMonitor();
  PAVoltMonitor(const PAVoltMonitor&) = delete;
  PAVoltMonitor& operator=(const PAVoltMonitor&) = delete;

  // An invalid record (valid byte 0) sets the defaults instead; the report
  // column stays.
  void SetSettings(const VoltDetectSetting& setting);
  const VoltDetectSetting& Settings() const { return m_setting; }
  void SetRailLimits(quint8 mask0, quint8 mask1, qint32 minimum0, qint32 minimum1, qint32 maximum0,
                     qint32 maximum1);
  void Reset();
  void SetStartTime(quint64 ps) { m_startTime = ps; }
  void Tick(quint64 ps);
  // Bits of the result: 1 rail 0 reported, 2 rail 1 reported, 4 rail 0
  // outside its limits, 8 rail 1 outside its limits.
  int Update(quint64 ps, double level0, double level1, bool present0, bool present1, quint8 checkFlags);

  double CurrentLevel[2] = {0, 0};

  const QList<PAReportRecord*>& Rows() const { return m_rows; }
  const QVector<int>& Results() const { return m_results; }
  int Counter() const { return m_counter; }
  quint64 MinimumInterval() const { return m_minimumInterval; }

 private:
  bool RailEnabled(int rail) const {
    return (rail == 0 ? m_setting.rail0Enabled : m_setting.rail1Enabled) != 0;
  }
  void ClearRows();

  VoltDetectSetting m_setting;
  quint8 m_mask[2] = {0, 0};
  qint32 m_minimum[2] = {0, 0};
  qint32 m_maximum[2] = {0, 0};
  double m_lastReported[2] = {0, 0};
  quint64 m_lastUpdate = 0;
  quint64 m_startTime = 0;
  quint64 m_minimumInterval = 0;
  qint32 m_counter = 0;
  PAReportRecord m_row;
  QList<PAReportRecord*> m_rows;
  QVector<int> m_results;
};
