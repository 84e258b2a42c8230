#include "device/capture/GlitchFilterSetting.h"

#include <QCoreApplication>

bool GlitchFilterSetting::IsActive(const GlitchFilterSetting& setting) {
  if (setting.width == 0) return false;
  for (quint8 b : setting.mask)
    if (b != 0) return true;
  return false;
}

QString GlitchFilterText(quint64 clockRateHz, const GlitchFilterSetting& setting) {
  if (!GlitchFilterSetting::IsActive(setting) || clockRateHz == 0)
    return QCoreApplication::translate("GlitchFilterDlg", "Disabled");
  return QString::number(setting.width * (1e9 / double(clockRateHz)), 'g', 6) + " ns";
}
