#include "la/waveform/WaveDrawContext.h"

#include "device/wfm/WfmDataStore.h"

qint64 WaveDrawContext::Count() const { return store ? store->Count() : 0; }
