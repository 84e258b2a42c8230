#pragma once

#include <QtPlugin>

#include "DecoderPluginApi.h"

// The settings interface of an SPI mode page: what the settings dialog asks
// of the page of each SPI type.
class CSpiVFunction {
 public:
  virtual ~CSpiVFunction() = default;

  virtual void LoadFromConfig(_PLUGINCFG* cfg) = 0;
  // Controls only; the record is written on OK.
  virtual void ApplyDefaults() = 0;
  virtual void SaveToConfig(_PLUGINCFG* cfg) = 0;
  virtual void SetExternalClock(bool on) = 0;
  virtual void SetDataDelay(int index) = 0;
};

Q_DECLARE_INTERFACE(CSpiVFunction, "QRX.CSpiVFunction")
