#pragma once

#include <QHash>

#include <cstdint>

// The Ethernet report dialog's index over its packet rows: report row number
// to position in its row list. Plain numbers, nothing to clean up.
using EthReportRowIndex = QHash<int32_t, int32_t>;
