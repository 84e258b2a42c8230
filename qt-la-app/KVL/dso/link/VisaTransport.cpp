#include "dso/link/VisaTransport.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "dso/link/DsoActivityMonitor.h"
#include "dso/link/DsoActivityScope.h"
#include "dso/link/DsoBrandTable.h"
#include "dso/link/DsoCommandLog.h"
#include "dso/link/DsoStackStore.h"

namespace {

QString hexStatus(int status) { return QString::number(static_cast<uint32_t>(status), 16); }

DsoCommandLog& commandLog() { return DsoCommandLog::Instance(); }

}  // namespace

VisaTransport::VisaTransport(int brand) : candidates_(VisaLibraryCandidates(brand)) {
  if (const DsoBrandInfo* info = FindDsoBrand(brand)) serialFallback_ = info->serialFallback != 0;
}

VisaTransport::~VisaTransport() { Close(); }

bool VisaTransport::Connect(const DsoConnectSettings& settings, IIdnMatcher* matcher) {
  DsoActivityMonitor::Instance().ClearInterrupt();
  DsoActivityMonitor::Instance().SetStage("connect");
  Close();
  scanList_.clear();
  failureKind_ = None;
  if (!visa_.Load(candidates_)) {
    commandLog().LogNote("(visa)", QString("no VISA runtime loaded, tried: %1").arg(candidates_.join(", ")));
    failureKind_ = NoVisa;
    return false;
  }
  commandLog().LogNote("(visa)", QString("using %1").arg(visa_.LibraryName()));
  if (!managerOpened_) {
    ViSession manager = 0;
    const ViStatus status = visa_.viOpenDefaultRM(&manager);
    if (status < 0) {
      lastStatus_ = status;
      failureKind_ = NoVisa;
      manager_ = 0;
      return false;
    }
    manager_ = manager;
    managerOpened_ = true;
  }
  bool found = false;
  switch (settings.kind) {
    case 1:
      found = usbScan(matcher);
      if (!found && serialFallback_) found = serialFallbackScan(matcher);
      break;
    case 2:
    case 3:
    case 4: {
      const QString resource = VisaResourceString(settings);
      if (!resource.isEmpty()) found = openAndIdentify(resource, matcher);
      break;
    }
    default:
      break;
  }
  if (found) {
    commandLog().LogNote(address_, QString("connected via %1").arg(visa_.LibraryName()));
    failureKind_ = None;
    return true;
  }
  failureKind_ = NoInstrument;
  commandLog().LogNote("(open)", QString("no matching instrument; scanned %1").arg(scanList_.size()));
  if (instrument_ != 0) {
    visa_.viClose(instrument_);
    instrument_ = 0;
  }
  return false;
}

bool VisaTransport::usbScan(IIdnMatcher* matcher) {
  if (!managerOpened_ || !visa_.viFindRsrc) {
    commandLog().LogNote("(scan)", "viFindRsrc unavailable or no resource manager - USB scan skipped");
    return false;
  }
  char expression[64] = "USB?*INSTR";
  std::vector<char> description(512, '\0');
  ViFindList list = 0;
  ViUInt32 count = 0;
  const ViStatus status = visa_.viFindRsrc(manager_, expression, &list, &count, description.data());
  lastStatus_ = status;
  commandLog().LogNote(
      "(scan)",
      QString("viFindRsrc(\"%1\") status=0x%2 found=%3").arg(expression, hexStatus(status)).arg(count));
  if (status < 0 || count == 0) return false;
  bool found = false;
  for (ViUInt32 i = 0; i < count && !found; ++i) {
    const QString resource = QString::fromLatin1(description.data()).trimmed();
    if (!resource.isEmpty() && openAndIdentify(resource, matcher)) {
      found = true;
      break;
    }
    if (i + 1 < count) {
      std::fill(description.begin(), description.end(), '\0');
      if (visa_.viFindNext(list, description.data()) < 0) break;
    }
  }
  if (list != 0) visa_.viClose(list);
  return found;
}

bool VisaTransport::serialFallbackScan(IIdnMatcher* matcher) {
  // Only the serial resources the VISA library knows are tried, in port
  // order: asking every ASRL1..255 for "*IDN?" would write to whatever is
  // attached to those lines.
  std::vector<char> description(512, '\0');
  ViFindList list = 0;
  ViUInt32 count = 0;
  if (!visa_.viFindRsrc || visa_.viFindRsrc(manager_, "ASRL?*INSTR", &list, &count, description.data()) < 0)
    return false;
  QList<int> ports;
  for (ViUInt32 i = 0; i < count; ++i) {
    const QString name = QString::fromLatin1(description.data()).trimmed();
    if (name.startsWith("ASRL", Qt::CaseInsensitive) && name.endsWith("::INSTR", Qt::CaseInsensitive)) {
      bool isNumber = false;
      const int port = name.mid(4, name.size() - 4 - 7).toInt(&isNumber);
      if (isNumber && port >= 1 && port <= 255 && !ports.contains(port)) ports << port;
    }
    if (i + 1 < count) {
      std::fill(description.begin(), description.end(), '\0');
      if (visa_.viFindNext(list, description.data()) < 0) break;
    }
  }
  if (list != 0) visa_.viClose(list);
  std::sort(ports.begin(), ports.end());
  for (int port : ports) {
    DsoConnectSettings settings;
    settings.kind = 4;
    settings.comPort = port;
    if (openAndIdentify(VisaResourceString(settings), matcher)) return true;
  }
  return false;
}

bool VisaTransport::openAndIdentify(const QString& resource, IIdnMatcher* matcher) {
  ViSession session = 0;
  const QByteArray name = resource.toLatin1();
  const ViStatus status = visa_.viOpen(manager_, name.constData(), 0, 0, &session);
  if (status < 0) {
    lastStatus_ = status;
    commandLog().LogNote(resource, QString("viOpen failed, status=0x%1").arg(hexStatus(status)));
    return false;
  }
  if (visa_.viSetAttribute)
    visa_.viSetAttribute(session, VI_ATTR_TMO_VALUE, static_cast<ViAttrState>(openTimeoutMs_));
  if (visa_.viClear) visa_.viClear(session);
  QString identity = askIdentity(session);
  if (identity.isEmpty()) {
    commandLog().LogNote(resource, "*IDN? no answer, clearing and retrying once");
    if (visa_.viClear) visa_.viClear(session);
    identity = askIdentity(session);
  }
  const bool accepted = !matcher || (!identity.isEmpty() && matcher->Matches(identity));
  scanList_.append({resource, identity, accepted});
  commandLog().LogNote(resource,
                       QString("*IDN? -> \"%1\"  (%2)").arg(identity, accepted ? "accepted" : "rejected"));
  if (!accepted) {
    visa_.viClose(session);
    return false;
  }
  instrument_ = session;
  address_ = resource;
  identity_ = identity;
  return true;
}

QString VisaTransport::askIdentity(uint32_t session) {
  static const char kWithLineFeed[] = "*idn?\n";
  for (int length : {6, 5}) {
    ViUInt32 written = 0;
    if (visa_.viWrite(session, reinterpret_cast<const ViByte*>(kWithLineFeed), static_cast<ViUInt32>(length),
                      &written) < 0)
      continue;
    char buffer[4096] = {};
    ViUInt32 got = 0;
    if (visa_.viRead(session, reinterpret_cast<ViByte*>(buffer), 4095, &got) < 0) continue;
    if (got > 4095) got = 4095;
    buffer[got] = '\0';
    const QString answer = QString::fromLatin1(buffer, static_cast<int>(got)).trimmed();
    if (!answer.isEmpty()) return answer;
  }
  return QString();
}

bool VisaTransport::Write(const char* command) {
  if (!IsOpen() || !command) return false;
  if (DsoActivityMonitor::Instance().IsInterruptRequested()) {
    failureKind_ = NoInstrument;
    return false;
  }
  commandLog().LogCommand(address_, command);
  DsoActivityScope step(address_, QString(), QString::fromLatin1(command).trimmed());
  ViUInt32 written = 0;
  const ViStatus status = visa_.viWrite(instrument_, reinterpret_cast<const ViByte*>(command),
                                        static_cast<ViUInt32>(std::strlen(command)), &written);
  lastStatus_ = status;
  if (status < 0) {
    commandLog().LogNote(address_, QString("viWrite failed, status=0x%1").arg(hexStatus(status)));
    step.SetResult(false, QString("viWrite 0x%1").arg(hexStatus(status)));
    return false;
  }
  step.SetResult(true, "sent");
  return true;
}

int VisaTransport::ReadReply(char* buffer, int size) {
  if (!IsOpen() || !buffer || size < 2 || DsoActivityMonitor::Instance().IsInterruptRequested()) return -1;
  DsoActivityScope step(address_, QString(), "(reading reply)");
  ViUInt32 got = 0;
  const ViStatus status =
      visa_.viRead(instrument_, reinterpret_cast<ViByte*>(buffer), static_cast<ViUInt32>(size - 1), &got);
  lastStatus_ = status;
  if (status < 0) {
    step.SetResult(false, QString("viRead 0x%1").arg(hexStatus(status)));
    return -1;
  }
  step.SetResult(true, QString("%1 bytes").arg(got));
  const int count = qMin(static_cast<int>(got), size - 1);
  buffer[count] = '\0';
  return count;
}

int VisaTransport::Query(const char* command, char* buffer, int size) {
  if (!Write(command)) return -1;
  return ReadReply(buffer, size);
}

int VisaTransport::ReadRaw(char* buffer, int size) {
  if (!IsOpen() || !buffer || size < 1 || DsoActivityMonitor::Instance().IsInterruptRequested()) return -1;
  DsoActivityScope step(address_, QString(), QString("(reading %1 bytes of waveform)").arg(size));
  ViUInt32 got = 0;
  const ViStatus status =
      visa_.viRead(instrument_, reinterpret_cast<ViByte*>(buffer), static_cast<ViUInt32>(size), &got);
  lastStatus_ = status;
  if (status < 0) {
    step.SetResult(false, QString("viRead 0x%1").arg(hexStatus(status)));
    return -1;
  }
  const int count = qMin(static_cast<int>(got), size);
  step.SetResult(true, QString("%1 bytes").arg(count));
  if (count >= 32) commandLog().LogData(address_, buffer, count);
  return count;
}

void VisaTransport::Resync() {
  if (!IsOpen() || !visa_.viClear) return;
  visa_.viClear(instrument_);
  commandLog().LogNote(address_, "viClear (resync)");
}

int VisaTransport::SetTimeout(int milliseconds) {
  if (!IsOpen() || !visa_.viSetAttribute || milliseconds <= 0) return 0;
  visa_.viSetAttribute(instrument_, VI_ATTR_TMO_VALUE, static_cast<ViAttrState>(milliseconds));
  // The value set at open; the library's current value is not read back.
  return openTimeoutMs_;
}

void VisaTransport::Close() {
  if (instrument_ != 0 && visa_.viClose) visa_.viClose(instrument_);
  if (managerOpened_ && manager_ != 0 && visa_.viClose) visa_.viClose(manager_);
  instrument_ = 0;
  manager_ = 0;
  managerOpened_ = false;
  address_.clear();
  identity_.clear();
}

QString VisaTransport::FailureText() const {
  switch (failureKind_) {
    case NoInstrument:
      return scanList_.isEmpty()
                 ? QString("Can not find the DSO")
                 : QString("Found %1 instrument(s), none matched this brand").arg(scanList_.size());
    case NoVisa:
      return "Can not find the VISA";
    default:
      return QString();
  }
}
