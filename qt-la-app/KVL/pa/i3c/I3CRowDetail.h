#pragma once

#include "core/lists/zQListBase.h"
#include "pa/PAReportRecord.h"

#include <QString>

class cPAI3C_FWData;

// The detail text of an I3C report row: the packet decoded again from the
// row's RAW blob (the cell of `column`), one group of lines per bus symbol,
// the CCC's fields, the row's errors and a hex dump, as HTML in a
// fixed-pitch block. Target lines come from the engine's address table as
// it stands now (engine may be null: none). Always answers true.
bool I3CBuildRowDetail(const cPAI3C_FWData* engine, zQListBase<PAReportRecord>* list, qint64 row, int column,
                       QString* out);
