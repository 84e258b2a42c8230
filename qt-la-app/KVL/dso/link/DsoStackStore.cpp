#include "dso/link/DsoStackStore.h"

#include <QMutex>
#include <QSettings>

#include "dso/link/DsoBrandTable.h"
#include "dso/link/VisaLibraryFiles.h"

namespace {

const DsoVariantInfo kKeysightVariants[] = {
    {0, "Automatic (detect)", "Try both and keep what the instrument accepts"},
    {1, "Infiniium", "MSOS / DSOS / DSO9000 / MSO9000 - external trigger is AUX, normal sweep is TRIGgered"},
    {2, "InfiniiVision", "DSO-X / MSO-X / EXR / HD3 - external trigger is EXT, normal sweep is NORMal"},
};
const DsoVariantInfo kTektronixVariants[] = {
    {0, "Automatic (detect)", "Try both command trees and keep what the instrument accepts"},
    {3, "MDO / MSO / DPO", "TRIGGER:A and WFMOutpre command tree - MDO3000/4000, MSO4000/5/6, DPO"},
    {4, "TDS (legacy)", "TRIGGER:MAIN and WFMPRE command tree - TDS series"},
};
const DsoVariantInfo kRohdeVariants[] = {
    {0, "Automatic (detect)", "Try both command trees and keep what the instrument accepts"},
    {5, "R&S (RTB / RTM / RTA / RTO)", ":TRIGger1 tree, binary format UINT"},
    {6, "HAMEG (HMO)", ":TRIGger:A tree, binary format UINTeger"},
};

const DsoVisaRuntime* runtimeRows() {
  static const DsoVisaRuntime rows[] = {
      {"auto", "Automatic (brand default)", {}},
      {"ni", "NI-VISA", {"nivisa64.dll", "visa64.dll"}},
      {"keysight", "Keysight IO Libraries", {"ktvisa32.dll", "ktvisa64.dll"}},
      {"agilent", "Agilent VISA (legacy)", {"agvisa32.dll", "AGVISA32.DLL"}},
      {"tek", "Tektronix VISA", {"tkvisa32.dll", "tkVISA64.dll"}},
      {"rs", "Rohde & Schwarz VISA", {"RsVisa32.dll", "RsVisa64.dll"}},
      {"visa32", "Generic (visa32.dll)", {"visa32.dll", "visa64.dll"}},
  };
  return rows;
}

QMutex routeLock;
bool routeDecided = false;
bool routeUseV2 = false;

}  // namespace

bool UseDsoStackV2() {
  QMutexLocker guard(&routeLock);
  if (!routeDecided) {
    const QByteArray forced = qgetenv("ZIZIDEROV_DSO_STACK_V2");
    if (!forced.isEmpty())
      routeUseV2 = forced.at(0) != '0';
    else
      routeUseV2 = QSettings().value("DsoStack/UseV2", false).toBool();
    routeDecided = true;
  }
  return routeUseV2;
}

bool IsDsoStackRouteForced() { return !qgetenv("ZIZIDEROV_DSO_STACK_V2").isEmpty(); }

QString DsoStackRouteName() { return UseDsoStackV2() ? "DSO Stack Generic" : "DSO Stack (legacy)"; }

void SetUseDsoStackV2(bool useV2) {
  QSettings().setValue("DsoStack/UseV2", useV2);
  QMutexLocker guard(&routeLock);
  routeUseV2 = useV2;
  routeDecided = true;
}

void ResetDsoStackRouteForTest() {
  QMutexLocker guard(&routeLock);
  routeDecided = false;
  routeUseV2 = false;
}

QString VisaLibraryKey(int brand) { return QString("DsoStack/VisaLibrary/%1").arg(brand); }

QString StoredVisaLibrary(int brand) { return QSettings().value(VisaLibraryKey(brand)).toString().trimmed(); }

bool StoreVisaLibrary(int brand, const QString& dllName) {
  const QString name = dllName.trimmed();
  QSettings settings;
  if (name.isEmpty()) {
    settings.remove(VisaLibraryKey(brand));
    return true;
  }
  if (!IsBareLibraryName(name)) return false;
  settings.setValue(VisaLibraryKey(brand), name);
  return true;
}

QStringList VisaLibraryCandidates(int brand) {
  QStringList candidates;
  const QString stored = StoredVisaLibrary(brand);
  if (!stored.isEmpty()) candidates << stored;
  if (const DsoBrandInfo* info = FindDsoBrand(brand)) {
    for (const char* const* name = info->libraries; *name; ++name)
      if (!candidates.contains(QString::fromLatin1(*name), Qt::CaseInsensitive)) candidates << *name;
  }
  return candidates;
}

const DsoVisaRuntime* VisaRuntimeTable(int* count) {
  if (count) *count = 7;
  return runtimeRows();
}

QString VisaRuntimeFirstDll(const DsoVisaRuntime& row) {
  return row.dllNames.isEmpty() ? QString() : row.dllNames.first();
}

QString VisaRuntimeLoadableDll(const DsoVisaRuntime& row) {
  for (const QString& name : row.dllNames) {
    if (name.trimmed().isEmpty()) continue;
    if (VisaLibraryPresent(name)) return name;
  }
  return QString();
}

QString VariantKey(int brand) { return QString("DsoStack/Variant/%1").arg(brand); }

bool HasVariants(int brand) { return brand == 2 || brand == 4 || brand == 5 || brand == 7 || brand == 8; }

const DsoVariantInfo* VariantTable(int brand, int* count) {
  const DsoVariantInfo* table = nullptr;
  if (brand == 2 || brand == 5) table = kKeysightVariants;
  if (brand == 8) table = kTektronixVariants;
  if (brand == 4 || brand == 7) table = kRohdeVariants;
  if (count) *count = table ? 3 : 0;
  return table;
}

int StoredVariant(int brand) {
  int count = 0;
  const DsoVariantInfo* table = VariantTable(brand, &count);
  if (!table) return 0;
  bool isNumber = false;
  const int value = QSettings().value(VariantKey(brand)).toInt(&isNumber);
  if (!isNumber) return 0;
  for (int i = 0; i < count; ++i)
    if (table[i].value == value) return value;
  return 0;
}

void StoreVariant(int brand, int value) {
  QSettings settings;
  if (value == 0)
    settings.remove(VariantKey(brand));
  else
    settings.setValue(VariantKey(brand), value);
}

QString VariantLabel(int value) {
  for (int brand : {5, 8, 7}) {
    int count = 0;
    const DsoVariantInfo* table = VariantTable(brand, &count);
    for (int i = 0; i < count; ++i)
      if (table[i].value == value) return table[i].label;
  }
  return "Automatic (detect)";
}
