#include "dso/link/SerialTransport.h"

#include <cstring>

#include "dso/link/DsoActivityMonitor.h"
#include "dso/link/DsoComPorts.h"
#include "dso/link/DsoCommandLog.h"
#include "zqplatform/Sleep.h"

namespace {

// Chunk of a raw read between two looks at the interrupt request: about a
// tenth of a second at 38400 baud.
constexpr int kRawChunk = 512;

DsoCommandLog& commandLog() { return DsoCommandLog::Instance(); }

}  // namespace

SerialTransport::~SerialTransport() { Close(); }

QString SerialTransport::source() const { return QString("COM%1").arg(portNumber_); }

bool SerialTransport::openPort(int port) {
  port_.Close();
  portNumber_ = 0;
  const QString path = DsoComPorts::DevicePath(port);
  if (path.isEmpty()) return false;
  if (!port_.Open(path.toStdString(), kBaud)) return false;
  portNumber_ = port;
  readTimeoutMs_ = kReadTimeoutMs;
  return true;
}

bool SerialTransport::identify(int port, IIdnMatcher* matcher) {
  if (!openPort(port)) return false;
  address_ = QString("COM%1").arg(port);
  char buffer[512] = {};
  const int count = Query("*IDN?\r\n", buffer, sizeof(buffer));
  if (count <= 0) {
    Close();
    return false;
  }
  const QString identity = QString::fromLatin1(buffer, count).trimmed();
  const bool accepted = !matcher || matcher->Matches(identity);
  commandLog().LogNote(QString("COM%1").arg(port),
                       QString("*IDN? -> \"%1\"  (%2)").arg(identity, accepted ? "accepted" : "rejected"));
  if (!accepted) {
    Close();
    return false;
  }
  identity_ = identity;
  return true;
}

bool SerialTransport::Connect(const DsoConnectSettings& settings, IIdnMatcher* matcher) {
  Close();
  notFound_ = 0;
  if (settings.comPort >= 1) {
    if (identify(settings.comPort, matcher)) return true;
  } else {
    // Only the ports of the COM port table are opened and asked.
    for (int port = DsoComPorts::kFirstPort; port <= DsoComPorts::kLastPort; ++port)
      if (!DsoComPorts::DevicePath(port).isEmpty() && identify(port, matcher)) return true;
  }
  notFound_ = 1;
  return false;
}

void SerialTransport::Close() {
  port_.Close();
  portNumber_ = 0;
  address_.clear();
  identity_.clear();
}

bool SerialTransport::Write(const char* command) {
  if (!IsOpen() || !command) return false;
  commandLog().LogCommand(source(), command);
  const int length = static_cast<int>(std::strlen(command));
  const int written = port_.Write(command, length, 10 * length + 100);
  if (written < 0) {
    commandLog().LogNote(source(), "WriteFile failed");
    return false;
  }
  return written == length;
}

int SerialTransport::ReadReply(char* buffer, int size) {
  if (!IsOpen() || !buffer || size < 2) return -1;
  int stored = 0;
  while (stored < size - 1) {
    uint8_t byte = 0;
    if (port_.ReadByte(&byte, readTimeoutMs_) != 1) break;
    if (byte == '\r') continue;
    if (byte == '\n') break;
    buffer[stored++] = static_cast<char>(byte);
  }
  buffer[stored] = '\0';
  commandLog().LogReply(source(), buffer, stored);
  return stored;
}

int SerialTransport::Query(const char* command, char* buffer, int size) {
  port_.DiscardInput();
  if (!Write(command)) return -1;
  return ReadReply(buffer, size);
}

int SerialTransport::ReadRaw(char* buffer, int size) {
  if (!IsOpen() || !buffer || size < 1) return -1;
  DsoActivityMonitor& monitor = DsoActivityMonitor::Instance();
  if (monitor.IsInterruptRequested()) return -1;
  // One read of size bytes within the total read time-out, taken in chunks
  // so that the user's interrupt stops it between two of them.
  const uint64_t deadline = zqplatform::monotonicMs() + static_cast<uint64_t>(readTimeoutMs_);
  int got = 0;
  while (got < size) {
    const uint64_t now = zqplatform::monotonicMs();
    if (now >= deadline) break;
    const int n = port_.Read(buffer + got, qMin(kRawChunk, size - got), static_cast<int>(deadline - now));
    if (n < 0) {
      if (got == 0) return -1;
      break;
    }
    got += n;
    if (n == 0) break;
    if (monitor.IsInterruptRequested()) break;
  }
  if (got >= 32) commandLog().LogData(source(), buffer, got);
  return got;
}

void SerialTransport::Resync() {
  if (!IsOpen()) return;
  port_.DiscardInput();
  commandLog().LogNote(source(), "PurgeComm (resync)");
}

int SerialTransport::SetTimeout(int milliseconds) {
  if (!IsOpen() || milliseconds <= 0) return 0;
  const int previous = readTimeoutMs_;
  readTimeoutMs_ = milliseconds;
  return previous;
}

QString SerialTransport::FailureText() const {
  return notFound_ ? QString("Can not find the DSO on any COM port") : QString();
}
