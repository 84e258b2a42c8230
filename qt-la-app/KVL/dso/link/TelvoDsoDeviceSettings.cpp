// The settings step of the own-brand device's cycle: the commands that
// apply a set-up's oscilloscope settings and the read-back report.
#include <cmath>
#include <limits>

#include "dso/link/TelvoDsoDevice.h"

namespace DsoStackV2 {

namespace {

QString twoDecimals(double value) { return QString::number(value, 'f', 2); }

bool positionInRange(double position) { return position >= 0 && position <= 100; }

const TelvoDsoDevice::Unit kScaleUnits[] = {{"ps", 1}, {"ns", 1e3}, {"us", 1e6}, {"ms", 1e9}, {"s", 1e12}};
const TelvoDsoDevice::Unit kRateUnits[] = {{"GHz", 1e9}, {"MHz", 1e6}, {"KHz", 1e3}, {"Hz", 1}};
const TelvoDsoDevice::Unit kVoltUnits[] = {{"uV", 1}, {"mV", 1e3}, {"kV", 1e9}, {"V", 1e6}};
const TelvoDsoDevice::Unit kBitUnits[] = {{"bits", 1}, {"bit", 1}};

int64_t roundHalfUp(double value) { return static_cast<int64_t>(std::floor(value + 0.5)); }

}  // namespace

bool TelvoDsoDevice::ParseWithUnits(const QByteArray& reply, const Unit* units, int count, double* value) {
  QByteArray text = reply.simplified();
  for (int i = 0; i < count; ++i) {
    const QByteArray unit(units[i].name);
    if (text.size() >= unit.size() && text.right(unit.size()).toLower() == unit.toLower()) {
      bool ok = false;
      const double number = text.left(text.size() - unit.size()).trimmed().toDouble(&ok);
      if (!ok) return false;
      *value = number * units[i].factor;
      return true;
    }
  }
  bool ok = false;
  const double number = text.toDouble(&ok);
  if (ok) *value = number;
  return ok;
}

bool TelvoDsoDevice::send(ITelvoScpiPort& port, const QString& command) {
  if (port.Send(command)) return true;
  errorText_ = QString("Telvo DSO rejected the command: %1").arg(command);
  return false;
}

bool TelvoDsoDevice::ApplySettings(ITelvoScpiPort& port, const DsoCaptureSetup& setup) {
  if (setup.recordLength < 0 || setup.recordLength > std::numeric_limits<int32_t>::max()) {
    errorText_ = QString("Invalid DSO record length: %1").arg(setup.recordLength);
    return false;
  }
  if (setup.sampleRate < 0) {
    errorText_ = QString("Invalid DSO sample rate: %1").arg(setup.sampleRate);
    return false;
  }
  if (setup.resolution < 0) {
    errorText_ = QString("Invalid DSO resolution: %1 bits").arg(setup.resolution);
    return false;
  }
  const int count = ChannelCount();
  if (setup.channelMask != 0) {
    if (count < 1 || (count < 32 && (setup.channelMask >> count) != 0)) {
      errorText_ =
          QString("Invalid DSO channel mask 0x%1 for %2 channel(s)").arg(setup.channelMask, 0, 16).arg(count);
      return false;
    }
    for (int ch = 0; ch < 32; ++ch)
      if ((setup.channelMask & (1u << ch)) && !send(port, QString("CH%1:ON ON").arg(ch + 1))) return false;
    for (int ch = 0; ch < qMin(count, 32); ++ch)
      if (!(setup.channelMask & (1u << ch)) && !send(port, QString("CH%1:ON OFF").arg(ch + 1))) return false;
  }
  if (setup.resolution > 0 && !send(port, QString("ACQUIRE:RESOLUTION %1").arg(setup.resolution)))
    return false;
  if (setup.recordLength > 0 && !send(port, QString("Horizontal:RecordLength %1").arg(setup.recordLength)))
    return false;
  scaleSent_ = 0;
  if (setup.sampleRate >= 1) {
    int64_t length = setup.recordLength;
    if (length <= 0) {
      QByteArray reply;
      if (!port.Query("Horizontal:RecordLength?", reply)) {
        errorText_ = "Failed to query the Telvo DSO record length.";
        return false;
      }
      length = reply.toLongLong();
      if (length <= 0) {
        errorText_ = "Unknown Telvo DSO record length; cannot set the sample rate.";
        return false;
      }
    }
    // Ten divisions hold the record: picoseconds per division, rounded up.
    const __int128 numerator = static_cast<__int128>(length) * 1000000000000LL;
    const __int128 denominator = static_cast<__int128>(setup.sampleRate) * 10;
    const __int128 scale = (numerator + denominator - 1) / denominator;
    scaleSent_ =
        scale < 1 ? 1 : static_cast<int64_t>(qMin<__int128>(scale, std::numeric_limits<int64_t>::max()));
    if (!send(port, QString("Horizontal:Scale %1").arg(scaleSent_))) return false;
  }
  if ((setup.recordLength > 0 || setup.sampleRate > 0) && positionInRange(setup.triggerPosition) &&
      !send(port, QString("Horizontal:TRIGGER:POSITION %1%").arg(twoDecimals(setup.triggerPosition))))
    return false;
  for (int n = 1; n <= 12; ++n) {
    const int32_t volts = setup.voltsPerDivision[n - 1];
    if (volts == 0) continue;
    if (volts < 0 || n > qMin(count, 12)) {
      errorText_ = QString("Invalid V/div setting for DSO CH%1: %2 mV/div").arg(n).arg(volts);
      return false;
    }
    const double position = -static_cast<double>(setup.offset[n - 1]) / volts;
    if (!send(port, QString("CH%1:VOLTS %2mV").arg(n).arg(volts)) ||
        !send(port, QString("CH%1:OFFSET 0").arg(n)) ||
        !send(port, QString("CH%1:POSition %2").arg(n).arg(twoDecimals(position))))
      return false;
  }
  readBack(port, setup);
  return true;
}

void TelvoDsoDevice::mismatch(uint32_t bit, const QString& query, const QString& set, const QByteArray& reply,
                              const QString& suffix) {
  report_.mismatchFlags |= bit;
  report_.messages << QString("%1 set %2, DSO reports \"%3\"").arg(query, set, QString::fromLatin1(reply)) +
                          suffix;
}

void TelvoDsoDevice::failure(uint32_t bit, const QString& query, const QByteArray& reply,
                             const QString& suffix) {
  report_.readFailureFlags |= bit;
  report_.messages << QString("%1 read back failed (reply \"%2\")").arg(query, QString::fromLatin1(reply)) +
                          suffix;
}

void TelvoDsoDevice::readBack(ITelvoScpiPort& port, const DsoCaptureSetup& setup) {
  report_.present = 1;
  const int count = ChannelCount();
  QByteArray reply;
  if (setup.channelMask != 0) {
    int64_t bits = 0;
    bool everyOneAnswered = true;
    for (int n = 1; n <= qMin(count, 32); ++n) {
      const QString query = QString("CH%1:ON?").arg(n);
      port.Query(query, reply);
      const QByteArray word = reply.simplified().toUpper();
      const bool wanted = setup.channelMask & (1u << (n - 1));
      if (word == "ON" || word == "1" || word == "OFF" || word == "0") {
        const bool on = word == "ON" || word == "1";
        if (on) bits |= int64_t(1) << (n - 1);
        if (on != wanted) mismatch(0x20, query, wanted ? "ON" : "OFF", reply);
      } else {
        everyOneAnswered = false;
        failure(0x20, query, reply);
      }
    }
    if (everyOneAnswered) report_.channelsOn = bits;
  }
  if (setup.resolution > 0) {
    double value = 0;
    if (port.Query("ACQUIRE:RESOLUTION?", reply) && ParseWithUnits(reply, kBitUnits, 2, &value)) {
      report_.resolution = roundHalfUp(value);
      if (report_.resolution != setup.resolution)
        mismatch(0x40, "ACQUIRE:RESOLUTION?", QString::number(setup.resolution), reply);
    } else {
      failure(0x40, "ACQUIRE:RESOLUTION?", reply);
    }
  }
  if (setup.recordLength > 0 || setup.sampleRate > 0) {
    bool ok = false;
    const qint64 length = port.Query("Horizontal:RecordLength?", reply) ? reply.toLongLong(&ok) : 0;
    if (ok && length > 0) {
      report_.recordLength = length;
      if (setup.recordLength > 0 && length != setup.recordLength)
        mismatch(0x01, "Horizontal:RecordLength?", QString::number(setup.recordLength), reply);
    } else {
      failure(0x01, "Horizontal:RecordLength?", reply);
    }
    double value = 0;
    if (port.Query("Horizontal:Scale?", reply) && ParseWithUnits(reply, kScaleUnits, 5, &value)) {
      report_.horizontalScale = roundHalfUp(value);
      const double tolerance = qMax(1.0, 0.001 * static_cast<double>(scaleSent_));
      if (scaleSent_ > 0 && std::fabs(value - static_cast<double>(scaleSent_)) > tolerance)
        mismatch(0x02, "Horizontal:Scale?", QString("%1 ps").arg(scaleSent_), reply);
    } else {
      failure(0x02, "Horizontal:Scale?", reply);
    }
    if (port.Query("Horizontal:SampleRate?", reply) && ParseWithUnits(reply, kRateUnits, 4, &value))
      report_.sampleRate = roundHalfUp(value);
    else
      failure(0x04, "Horizontal:SampleRate?", reply);
    if (positionInRange(setup.triggerPosition)) verifyTriggerPosition(port, setup.triggerPosition, false);
  }
  for (int n = 1; n <= qMin(count, 12); ++n) {
    const int32_t volts = setup.voltsPerDivision[n - 1];
    if (volts <= 0) continue;
    const uint32_t channelBit = 1u << (n - 1);
    const QString voltsQuery = QString("CH%1:VOLTS?").arg(n);
    double value = 0;
    if (port.Query(voltsQuery, reply) && ParseWithUnits(reply, kVoltUnits, 4, &value)) {
      report_.voltsPerDivision[n - 1] = roundHalfUp(value);
      const double wanted = 1000.0 * volts;
      if (std::fabs(value - wanted) > qMax(1.0, 0.001 * wanted)) {
        mismatch(0x08, voltsQuery, QString("%1 mV").arg(volts), reply);
        report_.channelMismatchBits |= channelBit;
      }
    } else {
      failure(0x08, voltsQuery, reply);
      report_.channelReadFailureBits |= channelBit;
    }
    const QString positionQuery = QString("CH%1:POSition?").arg(n);
    const double sent = twoDecimals(-static_cast<double>(setup.offset[n - 1]) / volts).toDouble();
    bool ok = false;
    const double position = port.Query(positionQuery, reply) ? reply.simplified().toDouble(&ok) : 0;
    if (ok) {
      report_.position[n - 1] = position;
      report_.positionValid[n - 1] = true;
      // A little over the half-hundredth the position is written with.
      if (std::fabs(position - sent) > 0.005 + 1e-9) {
        mismatch(0x10, positionQuery, twoDecimals(sent) + " div", reply);
        report_.channelMismatchBits |= channelBit;
      }
    } else {
      failure(0x10, positionQuery, reply);
      report_.channelReadFailureBits |= channelBit;
    }
  }
}

void TelvoDsoDevice::verifyTriggerPosition(ITelvoScpiPort& port, double position, bool resent) {
  const QString query = "Horizontal:TRIGGER:POSITION?";
  const QString suffix = resent ? QString(" (re-sent after TRIGGER:A:MODE SINGLE)") : QString();
  QByteArray reply;
  const bool answered = port.Query(query, reply);
  QByteArray text = reply.simplified();
  if (text.endsWith('%')) text.chop(1);
  bool ok = false;
  const double value = answered ? text.trimmed().toDouble(&ok) : 0;
  if (!ok) {
    failure(0x80, query, reply, suffix);
    return;
  }
  report_.triggerPosition = value;
  report_.readFailureFlags &= ~0x80u;
  const double wanted = twoDecimals(position).toDouble();
  if (std::fabs(value - wanted) <= 0.05) {
    report_.mismatchFlags &= ~0x80u;
    if (resent)
      report_.messages
          << QString("%1 %2 accepted after TRIGGER:A:MODE SINGLE").arg(query, twoDecimals(wanted) + "%") +
                 suffix;
  } else {
    mismatch(0x80, query, twoDecimals(wanted) + "%", reply, suffix);
  }
}

}  // namespace DsoStackV2
