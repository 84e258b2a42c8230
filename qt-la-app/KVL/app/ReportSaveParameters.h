#pragma once

#include <QStringList>

struct RPT_SAVE_OPTION;

// How the LA report save commands read "path" and their range and format
// options into a save request. Both answer 0 or the status code of the
// command; the request is complete only with 0.

// "-BEGIN" x ["-END" y | "-DURATION" t] "-NOTS" "-USESEC" "-NOHEADER": x and
// y are row numbers or cursor names ("CursorA"), t a time with its unit.
// rows is the report's row count (the end when none is given).
int ParseReportSaveParameters(const QStringList& parameters, int rows, RPT_SAVE_OPTION* request);
// The measurement report's form: "-BEGIN" and "-END" are row numbers only.
int ParseMeasurementSaveParameters(const QStringList& parameters, int rows, RPT_SAVE_OPTION* request);
