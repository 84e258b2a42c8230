#pragma once

// Decoded I2C traffic as sigrok-cli's i2c decoder names it, from our items
// and from sigrok-cli's annotation output, for cross-checks.
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "DecoderPluginApi.h"

namespace i2ccheck {

struct Event {
  int64_t at;
  std::string what;
  bool operator<(const Event& o) const { return at != o.at ? at < o.at : what < o.what; }
  bool operator==(const Event& o) const { return at == o.at && what == o.what; }
};

inline std::string Hex(uint32_t v) {
  char text[8];
  std::snprintf(text, sizeof text, "%02X", v & 0xFF);
  return text;
}

// Our items in sigrok's words. A STOP is compared without its sample: ours
// begins at the clock rise before the SDA rise that sigrok marks.
inline std::vector<Event> OurEvents(const int32_t* values, const uint64_t* positions, int64_t count) {
  std::vector<Event> events;
  for (int64_t i = 0; i < count; ++i) {
    const uint32_t w = uint32_t(values[i]);
    const int64_t at = int64_t(positions[i]);
    switch (w >> 28) {
      case 0xE:
        events.push_back({at, (w & 1) ? "Start repeat" : "Start"});
        break;
      case 0xD: {
        const bool read = i + 1 < count && (values[i + 1] & 1);
        events.push_back({at, std::string(read ? "Address read: " : "Address write: ") + Hex(w)});
        break;
      }
      case 0xC:
        events.push_back({at, (w & 1) ? "Read" : "Write"});
        break;
      case 0xB:
        events.push_back({at, (w & 1) ? "NACK" : "ACK"});
        break;
      case 0x9:
        events.push_back({at, "Data write: " + Hex(w)});
        break;
      case 0xA:
        events.push_back({at, "Data read: " + Hex(w)});
        break;
      case 0x8:
        events.push_back({-1, "Stop"});
        break;
      default:
        break;
    }
  }
  return events;
}

inline std::vector<Event> SigrokEvents(const QString& output) {
  std::vector<Event> events;
  for (const QString& line : output.split('\n', Qt::SkipEmptyParts)) {
    const int colon = line.indexOf(": ");
    if (colon < 0) continue;
    const std::string what = line.mid(colon + 2).trimmed().toStdString();
    if (what == "0" || what == "1") continue;  // single bits
    const int64_t at = line.left(line.indexOf('-')).toLongLong();
    events.push_back({what == "Stop" ? -1 : at, what});
  }
  return events;
}

// sigrok-cli on a VCD file with the lines "scl" and "sda"; false with the
// reason in error when it is not installed or fails.
inline bool RunSigrok(const QString& vcdPath, std::vector<Event>* events, std::string* error) {
  const QString sigrok = QStandardPaths::findExecutable("sigrok-cli");
  if (sigrok.isEmpty()) {
    *error = "sigrok-cli is not installed: the cross-check did not run";
    return false;
  }
  QProcess process;
  process.start(sigrok, {"-I", "vcd", "-i", vcdPath, "-P", "i2c:scl=scl:sda=sda", "-A", "i2c",
                         "--protocol-decoder-samplenum"});
  if (!process.waitForFinished(120000) || process.exitCode() != 0) {
    *error = "sigrok-cli failed: " + process.readAllStandardError().toStdString();
    return false;
  }
  *events = SigrokEvents(QString::fromUtf8(process.readAllStandardOutput()));
  return true;
}

}  // namespace i2ccheck
