#include "pa/capture/PAVoltMonitor.h"

#include <QString>

#include <cmath>
#include <cstring>

PAVoltMonitor::PAVoltMonitor() {
  std::memset(&m_setting, 0, sizeof m_setting);
  m_setting.reportColumn = 1;
  m_setting.SetDefaults();
  Reset();
}

PAVoltMonitor::~PAVoltMonitor() { ClearRows(); }

void PAVoltMonitor::ClearRows() {
  qDeleteAll(m_rows);
  m_rows.clear();
}

void PAVoltMonitor::SetSettings(const VoltDetectSetting& setting) {
  if (setting.valid == 0)
    m_setting.SetDefaults();
  else
    m_setting.CopyEditedFields(setting);
}

void PAVoltMonitor::SetRailLimits(quint8 mask0, quint8 mask1, qint32 minimum0, qint32 minimum1,
                                  qint32 maximum0, qint32 maximum1) {
  m_mask[0] = mask0;
  m_mask[1] = mask1;
  m_minimum[0] = minimum0;
  m_minimum[1] = minimum1;
  m_maximum[0] = maximum0;
  m_maximum[1] = maximum1;
}

void PAVoltMonitor::Reset() {
  // Any first level differs from this one, so the first update reports.
  m_lastReported[0] = m_lastReported[1] = 1e-5;
  m_counter = 0;
  m_lastUpdate = 0;
  m_startTime = 0;
  const int column = qBound(0, int(m_setting.reportColumn), PAReportRecord::kCellCount);
  for (int i = 0; i < column; ++i) m_row.cells[i] = QVariant();
  ClearRows();
  double unitPs = 0;
  switch (m_setting.timeUnit) {
    case 0:
      unitPs = 1e12;
      break;
    case 1:
      unitPs = 1e9;
      break;
    case 2:
      unitPs = 1e6;
      break;
    default:
      break;
  }
  const double interval = double(m_setting.timeValue) * unitPs;
  m_minimumInterval = interval > 0 ? quint64(interval) : 0;
}

void PAVoltMonitor::Tick(quint64 ps) {
  if (m_counter >= m_setting.rowInterval) {
    m_counter = 0;
  } else if (m_counter != 0) {
    ++m_counter;
  } else {
    Update(ps, CurrentLevel[0], CurrentLevel[1], true, true, 0);
  }
}

int PAVoltMonitor::Update(quint64 ps, double level0, double level1, bool present0, bool present1,
                          quint8 checkFlags) {
  const bool present[2] = {present0, present1};
  const double levels[2] = {level0, level1};
  quint8 checkBits = 0;
  bool reported = false;
  for (int rail = 0; rail < 2; ++rail) {
    if (present[rail]) CurrentLevel[rail] = levels[rail];
  }
  for (int rail = 0; rail < 2; ++rail) {
    if (!present[rail]) continue;
    checkBits |= checkFlags & m_mask[rail];
    if (!RailEnabled(rail)) continue;
    const double d = CurrentLevel[rail];
    const double e = m_lastReported[rail];
    bool due = std::fabs(d - e) > double(m_setting.voltageChange / 10) ||
               (d == kFullScale && e != kFullScale) || (d == 0 && e != 0) || checkBits != 0 || m_counter == 0;
    if (!due) due = ps >= m_lastUpdate && ps - m_lastUpdate >= m_minimumInterval;
    if (due && m_startTime < ps && d >= 0) {
      m_lastReported[rail] = d;
      reported = true;
    }
  }

  int result = 0;
  if (reported) {
    m_row.timeStamp = ps;
    m_row.flags = 0x0F;
    if (present0) {
      if (checkBits != 0 && (CurrentLevel[0] < m_minimum[0] || CurrentLevel[0] > m_maximum[0])) {
        m_row.flags = 0x8F;
        result |= 4;
      }
      if (m_counter == 0) m_counter = 1;
      result |= 1;
    }
    if (present1) {
      if (checkBits != 0 && (CurrentLevel[1] < m_minimum[1] || CurrentLevel[1] > m_maximum[1])) {
        m_row.flags |= 0x80;
        result |= 8;
      }
      if (m_counter == 0) m_counter = 1;
      result |= 2;
    }
    QString text;
    for (int rail = 0; rail < 2; ++rail) {
      if (!present[rail] || !RailEnabled(rail)) continue;
      if (CurrentLevel[rail] < 0) CurrentLevel[rail] = 0;
      const double level = CurrentLevel[rail];
      const QString volts = QString::number(level / 100.0, 'f', 2);
      if (level != kFullScale)
        text += QStringLiteral("%1 =%2V      ").arg(m_setting.RailName(rail), volts);
      else
        text += QStringLiteral("%1>=%2V(Max) ").arg(m_setting.RailName(rail), volts);
    }
    const int column = qBound(0, int(m_setting.reportColumn), PAReportRecord::kCellCount - 1);
    m_row.cells[column] = text;
    m_rows.append(new PAReportRecord(m_row));
  }
  m_lastUpdate = ps;
  if (!m_setting.rail0Enabled && !m_setting.rail1Enabled) return 0;
  m_results.append(result);
  return result;
}
