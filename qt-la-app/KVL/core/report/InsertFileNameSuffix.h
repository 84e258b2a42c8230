#pragma once

#include <QString>

// The name of part `number` of a split export: "_<number>" goes before the
// extension of the file name (report.csv, 3 gives report_3.csv). A name
// without an extension gets "_<number>" at its end; a dot in a folder name
// is never taken for the extension's.
QString InsertFileNameSuffix(const QString& path, int number);
