#include "WaveDrawContext.h"

#include "wfm/WfmDataStore.h"

qint64 WaveDrawContext::Count() const { return store ? store->Count() : 0; }
