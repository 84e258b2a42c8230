#include "la/settings/DeviceInfo.h"

#include <QCoreApplication>
#include <cstring>

#include "ZqLARunCodes.h"

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("DeviceInfo", text); }

struct ThresholdLimit {
  int minimum;
  int maximum;
};
const ThresholdLimit kLimits[5] = {{-500, 4500}, {0, 2587}, {-500, 4500}, {-588, 4890}, {-588, 4890}};

QString MismatchMessage(int required, int detected) {
  return Tr("Selected Probe type not detected.") + QStringLiteral("\n\n    ") + Tr("Select: ") +
         ProbeTypeName(required) + QStringLiteral("\n    ") + Tr("Detect: ") + ProbeTypeName(detected) +
         QStringLiteral("\n");
}

}  // namespace

QString ProbeTypeName(int code) {
  static const char* const kNames[19] = {
      "LA Probe",        "eMMC Probe",         "NAND Flash Probe",  "SD4.0 Probe",        "SD3.0 Probe",
      "NAND LVDS Probe", "LA Probe(LVDS)",     "DG Probe(DG)",      "Event Probe(DG LA)", "UFS Probe",
      "DPHY Probe",      "SGMII Probe",        "eDP Probe",         "LA Probe(4GHz)",     "LA Probe(Pod)",
      "LA Probe(Diff)",  "LA Probe(4GHz, 3m)", "LA Probe(Pod, 3m)", "PX Probe",
  };
  if (code < 0 || code > 18) return QStringLiteral("---");
  return Tr(kNames[code]);
}

int ProbeTypeOfDeviceCode(int c) {
  switch (c) {
    case 1:
    case 2:
      return 0;
    case 3:
      return 4;
    case 4:
      return 3;
    case 5:
      return 1;
    case 6:
      return 2;
    default:
      break;
  }
  if (c >= 8 && c <= 21) return c - 3;
  return -1;
}

bool ReadProbeTypes(QList<int>* types, int slot, int connectionMode, ProbeInfoBlock* block,
                    DeviceInfoAccess& device) {
  if (slot == kNoDeviceSlot || connectionMode == 0) return false;
  ProbeInfoBlock info;
  info.Clear();
  device.GetInfo(slot, zqlarun::kInfoPodInfo, info.bytes, ProbeInfoBlock::kSize);
  if (block) *block = info;
  if (types)
    for (int i = 0; i < 4; ++i) types->append(ProbeTypeOfDeviceCode(info.deviceCode(i)));
  return true;
}

QString DeviceInfoText(int slot, int connectionMode, const uint8_t* fwInfo, DeviceInfoAccess& device) {
  QList<int> types;
  ProbeInfoBlock probes;
  if (!ReadProbeTypes(&types, slot, connectionMode, &probes, device)) return Tr("Demo Mode");

  QString text = Tr("Device Information") + QStringLiteral("\n");
  char model[64] = {};
  device.GetInfo(slot, zqlarun::kInfoModelDescription, model, sizeof model);
  text +=
      QStringLiteral("    Model: %1\n").arg(QString::fromLatin1(model, int(strnlen(model, sizeof model))));
  uint8_t ram[8] = {};
  device.GetInfo(slot, zqlarun::kInfoMemoryMiB, ram, sizeof ram);
  text += QStringLiteral("    Max RAM: %1MB\n").arg(qint64(LeBytes::Get64(ram)));
  uint8_t slotBytes[4] = {};
  device.GetInfo(slot, zqlarun::kInfoPodCount, slotBytes, sizeof slotBytes);
  const int slotCount = int32_t(LeBytes::Get32(slotBytes));
  text += QStringLiteral("    Available Slot Count: %1\n").arg(slotCount);

  uint8_t block[1024] = {};
  bool read = false;
  if (fwInfo) {
    std::memcpy(block, fwInfo, sizeof block);
    read = true;
  } else {
    for (int attempt = 0; attempt < 10 && !read; ++attempt) {
      std::memset(block, 0, sizeof block);
      if (!device.ReadFwInfo(slot, block, sizeof block)) continue;
      if (LeBytes::Get32(block) == kFwInfoMarker) {
        read = true;
        break;
      }
      std::memmove(block, block + 512, 512);
      read = LeBytes::Get32(block) == kFwInfoMarker;
    }
  }
  if (read) {
    text +=
        (block[88] & 0x20) ? QStringLiteral("    DDR Status: OK\n") : QStringLiteral("    DDR Status: NG\n");
    text += (block[88] & 0x40) ? QStringLiteral("    Clock Source: Ref-Clock\n")
                               : QStringLiteral("    Clock Source: Internal\n");
  } else {
    text += QStringLiteral("    DDR Status: Retry\n    Clock Source: Unknown\n");
  }
  const uint16_t raw = LeBytes::Get16(block + 64);
  if (raw == 0) {
    text += QStringLiteral("    Internal Temperature: ---\n");
  } else {
    const double t = raw * 503.975 / 4096 * 0.0625 - 273.15;
    text +=
        QStringLiteral("    Internal Temperature: %1%2C\n").arg(QString::number(t, 'g', 2)).arg(QChar(0xB0));
  }
  device.Stop(slot);

  text += QStringLiteral("\nProbe Connection\n");
  for (int i = 0; i < std::min(slotCount, 4); ++i) {
    const QChar letter(char('A' + i));
    if (types.value(i, -1) == -1) {
      text += QStringLiteral("    Slot %1: ---\n").arg(letter);
      continue;
    }
    QString name = probes.name(i).trimmed();
    if (name.isEmpty()) name = ProbeTypeName(types[i]);
    QString second = probes.secondText(i).trimmed();
    if (second.isEmpty()) second = QStringLiteral("---");
    text += QStringLiteral("    Slot %1: %2 (%3)\n").arg(letter).arg(name, second);
  }
  return text;
}

bool CheckProbes(ProbeCheckRecord* record, DeviceInfoAccess& device) {
  if (!record) return true;
  QList<int> types;
  if (!ReadProbeTypes(&types, record->slot, record->connectionMode, nullptr, device)) return true;
  bool answer = true;
  for (int i = 0; i < 4; ++i) {
    const int q = record->requiredType[i];
    if (q == -1) continue;
    const int d = types.value(i, -1);
    const bool met = d == q || (q == 0 && d != -1) || (q == 4 && d == 3);
    if (!met) {
      record->message = MismatchMessage(q, d);
      record->resultCode = ProbeCheckRecord::ProbeMismatch;
      return false;
    }
    if (q >= 0 && q <= 4) {
      if (record->threshold[i] < kLimits[q].minimum || record->threshold[i] > kLimits[q].maximum) {
        record->resultCode = ProbeCheckRecord::ThresholdOutOfRange;
        answer = false;
      }
    } else if (q == 7 || q == 8 || q < 0 || q > 18) {
      record->message = MismatchMessage(q, d);
      record->resultCode = ProbeCheckRecord::ProbeMismatch;
      answer = false;
    }
  }
  return answer;
}
