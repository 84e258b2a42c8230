#pragma once

#include <QString>
#include <QtGlobal>

// The analyzer's hardware glitch filter: on every channel of the mask a
// pulse shorter than width periods of the trigger engine's clock is
// ignored. Channel c is bit c % 8 of mask byte c / 8 (A0 = 0, B0 = 32 ...).
struct GlitchFilterSetting {
  static constexpr int kMaskBytes = 16;
  quint8 mask[kMaskBytes] = {};
  quint8 width = 0;

  // At least one channel and a width.
  static bool IsActive(const GlitchFilterSetting& setting);
};

// The tool bar's text of a setting: the width in ns ("20 ns", "3.003 ns")
// at the trigger engine's clock, or "Disabled".
QString GlitchFilterText(quint64 clockRateHz, const GlitchFilterSetting& setting);
