// Error queue, channel probing and the verified trigger-mode setter of the
// generic SCPI device.
#include "dso/link/ScpiDsoDevice.h"

namespace {
constexpr int kMaxChannels = 12;
const char kErrorQuery[] = ":SYSTem:ERRor?";

bool meansAuto(const QString& reply) {
  const QString text = reply.trimmed().toUpper();
  return text.startsWith("AUTO") || text.startsWith("1,AUTO");
}

QByteArray channelCommand(const char* pattern, int channel) {
  return QString::asprintf(pattern, channel).toLatin1();
}

}  // namespace

bool ScpiDsoDevice::firstFieldIsZero(const QString& reply) {
  bool isNumber = false;
  const int code = reply.section(',', 0, 0).trimmed().toInt(&isNumber);
  return isNumber && code == 0;
}

QStringList ScpiDsoDevice::ReadErrorQueue(int maximum) {
  QStringList entries;
  if (!transport_) return entries;
  for (int i = 0; i < maximum; ++i) {
    char buffer[512] = {};
    const int count = transport_->Query(kErrorQuery, buffer, sizeof(buffer));
    if (count < 0) break;
    const QString reply = QString::fromLatin1(buffer, count).trimmed();
    if (reply.isEmpty() || firstFieldIsZero(reply)) break;
    entries << reply;
  }
  return entries;
}

int ScpiDsoDevice::countChannelsWith(const char* pattern, bool anyAnswer) {
  if (!transport_ || !pattern) return 0;
  int counted = 0;
  for (int n = 1; n <= kMaxChannels; ++n) {
    QString text;
    if (!QueryText(channelCommand(pattern, n).constData(), text)) break;
    if (!anyAnswer) {
      bool isNumber = false;
      text.toDouble(&isNumber);
      if (!isNumber) break;
    }
    counted = n;
  }
  return counted;
}

int ScpiDsoDevice::CountChannels(const char* pattern) { return countChannelsWith(pattern, false); }

int ScpiDsoDevice::CountChannelsAnswering(const char* pattern) { return countChannelsWith(pattern, true); }

int ScpiDsoDevice::CountChannelsVerified(const char* pattern) {
  if (!transport_ || !pattern) return 0;
  QString reply;
  if (!QueryText(kErrorQuery, reply)) {
    Note("no :SYSTem:ERRor? - channel count probed without verification");
    return CountChannels(pattern);
  }
  if (!firstFieldIsZero(reply)) ReadErrorQueue(16);
  int counted = 0;
  for (int n = 1; n <= kMaxChannels; ++n) {
    QString answer;
    bool isNumber = false;
    const bool answered =
        QueryText(channelCommand(pattern, n).constData(), answer) && (answer.toDouble(&isNumber), isNumber);
    QString error;
    const bool gotError = QueryText(kErrorQuery, error);
    const bool clean = gotError && firstFieldIsZero(error);
    if (!clean) ReadErrorQueue(16);
    if (!answered) break;
    if (!clean) {
      Note(QString("CH%1 answered but queued an error - treated as absent: %2").arg(n).arg(error.trimmed()));
      break;
    }
    counted = n;
  }
  Note(QString("%1 analog channel(s) detected").arg(counted));
  return counted;
}

uint32_t ScpiDsoDevice::ChannelOnMask(const char* pattern, int count) {
  if (!pattern || count < 1) return 0;
  uint32_t mask = 0;
  for (int n = 1; n <= qMin(count, kMaxChannels); ++n) {
    QString reply;
    if (!QueryText(channelCommand(pattern, n).constData(), reply)) continue;
    if (reply.startsWith("1") || reply.startsWith("ON", Qt::CaseInsensitive)) mask |= 1u << (n - 1);
  }
  Note(QString("channels on: 0x%1").arg(mask, 0, 16));
  return mask;
}

bool ScpiDsoDevice::SetTriggerModeVerified(const QStringList& candidates, const char* query) {
  if (!transport_ || candidates.isEmpty()) return false;
  QString reply;
  if (!QueryText(query, reply)) {
    SendCommand(candidates.first().toLatin1().constData());
    Note(QString("trigger mode set to %1, not verified (%2 has no reply)").arg(candidates.first(), query));
    return false;
  }
  if (!meansAuto(reply)) {
    acceptedTriggerMode_.clear();
    return true;
  }
  QString errorReply;
  bool isNumber = false;
  const bool queueUsable = QueryText(kErrorQuery, errorReply) &&
                           (errorReply.section(',', 0, 0).trimmed().toInt(&isNumber), isNumber);
  if (queueUsable) ReadErrorQueue(16);
  QStringList order = candidates;
  if (!acceptedTriggerMode_.isEmpty() && order.contains(acceptedTriggerMode_)) {
    order.removeAll(acceptedTriggerMode_);
    order.prepend(acceptedTriggerMode_);
  }
  for (const QString& candidate : order) {
    SendCommand(candidate.toLatin1().constData());
    if (queueUsable) {
      const QStringList errors = ReadErrorQueue(16);
      if (!errors.isEmpty()) {
        Note(QString("%1 refused: %2").arg(candidate, errors.join("; ")));
        continue;
      }
    }
    QString now;
    if (QueryText(query, now) && !meansAuto(now)) {
      acceptedTriggerMode_ = candidate;
      Note(QString("trigger mode now %1 via %2").arg(now, candidate));
      return true;
    }
  }
  Note(QString("WARNING trigger mode still AUTO after trying: %1").arg(candidates.join(", ")));
  return false;
}
