#pragma once

#include <QString>
#include <QStringList>

#include "dso/link/DsoVariantInfo.h"
#include "dso/link/DsoVisaRuntime.h"

// The oscilloscope stack's small per-user choices in the application's
// settings store, group "DsoStack": the route (legacy drivers or the generic
// stack), and per brand the VISA library and the model line. Every call
// opens the store for that one operation; only the route is cached.

// The route: the environment variable ZIZIDEROV_DSO_STACK_V2 when set and
// not empty (the generic stack unless it starts with "0"), else
// "DsoStack/UseV2"; decided once per process.
bool UseDsoStackV2();
// The environment fixes the route (read at every call).
bool IsDsoStackRouteForced();
// "DSO Stack Generic" or "DSO Stack (legacy)".
QString DsoStackRouteName();
// Stores the route and makes it the process's choice at once.
void SetUseDsoStackV2(bool useV2);
// Forgets the process's choice (tests).
void ResetDsoStackRouteForTest();

QString VisaLibraryKey(int brand);
QString StoredVisaLibrary(int brand);
// Stores the trimmed bare file name; an empty name removes the key. A name
// with a path in it is refused and the key stays as it was: libraries are
// loaded only from the program's folder.
bool StoreVisaLibrary(int brand, const QString& dllName);
// The user's library for the brand first, then the brand's defaults,
// without a second copy of a name (compared without regard to case).
QStringList VisaLibraryCandidates(int brand);

const DsoVisaRuntime* VisaRuntimeTable(int* count = nullptr);
QString VisaRuntimeFirstDll(const DsoVisaRuntime& row);
// The first of the row's names whose library is present, checked without
// loading it; empty when none is.
QString VisaRuntimeLoadableDll(const DsoVisaRuntime& row);

QString VariantKey(int brand);
bool HasVariants(int brand);
const DsoVariantInfo* VariantTable(int brand, int* count = nullptr);
// The stored model line, 0 when absent or not one of the brand's values.
int StoredVariant(int brand);
void StoreVariant(int brand, int value);
QString VariantLabel(int value);
