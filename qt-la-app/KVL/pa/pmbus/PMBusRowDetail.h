#pragma once

#include "core/lists/zQListBase.h"
#include "pa/PAReportRecord.h"

#include <QString>

// The detail text of a PMBus row's data cell: the decoded command value
// (bit fields, LINEAR11 and VOUT values, status bits) followed by the raw
// bytes, as HTML. The row before it supplies the first part of PAGE_PLUS_
// READ and COEFFICIENTS answers. Always true; text stays unchanged for a
// row without data.
bool PMBusRowDetail(zQListBase<PAReportRecord>* list, qint64 row, QString* text);
// The decoded lines alone (no raw dump, no HTML) of a data cell.
QString PMBusDecodeText(const QByteArray& cell, const QByteArray& previousCell, bool restartRow,
                        bool readRow);
