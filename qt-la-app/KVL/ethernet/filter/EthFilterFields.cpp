#include "ethernet/filter/EthFilterFields.h"

namespace {

const EthFilterField kFields[] = {
#define QRX_ETH_FIELD_ROW(id, name, type, decode, description) \
  {name, EthFilterValueType::type, decode, description},
    QRX_ETH_FILTER_FIELDS(QRX_ETH_FIELD_ROW)
#undef QRX_ETH_FIELD_ROW
};

static_assert(sizeof(kFields) / sizeof(kFields[0]) == kEthFilterFieldCount, "one row per field id");

}  // namespace

const EthFilterField& EthFilterFieldAt(int index) { return kFields[index]; }

int EthFilterFieldIndex(const QString& name) {
  for (int i = 0; i < kEthFilterFieldCount; ++i)
    if (name.compare(QLatin1String(kFields[i].name), Qt::CaseInsensitive) == 0) return i;
  return -1;
}

bool EthFilterFieldNeedsPayload(int index) {
  if (kFields[index].needs_decode) return true;
  switch (EthFilterFieldId(index)) {
    case EthFilterFieldId::Data:
    case EthFilterFieldId::DataLen:
    case EthFilterFieldId::Llc:
    case EthFilterFieldId::LlcDsap:
    case EthFilterFieldId::LlcSsap:
      return true;
    default:
      return false;
  }
}

QStringList EthDisplayFilterFieldHelp() {
  QStringList lines;
  for (const EthFilterField& field : kFields)
    lines << QStringLiteral("%1 - %2").arg(QLatin1String(field.name), QLatin1String(field.description));
  return lines;
}
