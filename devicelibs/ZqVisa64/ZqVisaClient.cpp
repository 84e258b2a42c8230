#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "ZqVisa64.h"

namespace {

constexpr int kReplyTimeoutMs = 10000;

std::mutex g_lock;
int g_fd = -1;
int g_error = 0;

void closeLocked() {
  if (g_fd >= 0) ::close(g_fd);
  g_fd = -1;
}

bool connectLocked() {
  if (g_fd >= 0) return true;
  std::string address = "127.0.0.1:5026";
  if (const char* text = std::getenv("ZQ_VISA_ADDRESS"); text && *text) address = text;
  const size_t colon = address.rfind(':');
  if (colon == std::string::npos) return false;
  const std::string host = address.substr(0, colon);
  const long port = std::strtol(address.c_str() + colon + 1, nullptr, 10);
  if (port <= 0 || port > 65535) return false;
  sockaddr_in peer{};
  peer.sin_family = AF_INET;
  peer.sin_port = htons(static_cast<uint16_t>(port));
  if (::inet_pton(AF_INET, host.c_str(), &peer.sin_addr) != 1) return false;
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&peer), sizeof(peer)) != 0) {
    ::close(fd);
    return false;
  }
  const int one = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
  g_fd = fd;
  return true;
}

bool receiveLocked(void* data, size_t size) {
  auto* bytes = static_cast<uint8_t*>(data);
  size_t done = 0;
  while (done < size) {
    pollfd wait{g_fd, POLLIN, 0};
    if (::poll(&wait, 1, kReplyTimeoutMs) <= 0) return false;
    const ssize_t n = ::recv(g_fd, bytes + done, size - done, 0);
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

bool sendLocked(const char* command) {
  if (!connectLocked()) return false;
  std::string line(command);
  line += '\n';
  size_t done = 0;
  while (done < line.size()) {
    const ssize_t n = ::send(g_fd, line.data() + done, line.size() - done, MSG_NOSIGNAL);
    if (n <= 0) {
      closeLocked();
      return false;
    }
    done += static_cast<size_t>(n);
  }
  uint8_t accepted = 0;
  if (!receiveLocked(&accepted, 1)) {
    closeLocked();
    return false;
  }
  return accepted == 1;
}

// The answer of a query; -1 when the link fails.
int readLocked(char* buffer, int size) {
  if (g_fd < 0) return -1;
  uint8_t header[4];
  if (!receiveLocked(header, 4)) {
    closeLocked();
    return -1;
  }
  const uint32_t length =
      header[0] | header[1] << 8 | header[2] << 16 | static_cast<uint32_t>(header[3]) << 24;
  std::string payload(length, '\0');
  if (length && !receiveLocked(payload.data(), length)) {
    closeLocked();
    return -1;
  }
  const int kept = static_cast<int>(std::min<uint32_t>(length, static_cast<uint32_t>(size)));
  if (kept > 0) std::memcpy(buffer, payload.data(), static_cast<size_t>(kept));
  if (kept < size) buffer[kept] = '\0';
  return kept;
}

int stateLocked() {
  if (!sendLocked("ZQVI:STATE?")) return 2;
  char answer[32] = {};
  if (readLocked(answer, sizeof(answer) - 1) <= 0) return 2;
  return std::atoi(answer);
}

}  // namespace

ZQVISA_API int viOpenRM(int64_t) {
  std::lock_guard<std::mutex> hold(g_lock);
  const int state = stateLocked();
  g_error = state;
  if (state != 0) {
    closeLocked();
    return 0;
  }
  return 1;
}

ZQVISA_API void viCloseRM() {
  std::lock_guard<std::mutex> hold(g_lock);
  closeLocked();
}

ZQVISA_API int viWrite(const char* command) {
  if (!command) return 0;
  std::lock_guard<std::mutex> hold(g_lock);
  return sendLocked(command) ? 1 : 0;
}

ZQVISA_API int viRead(char* buffer, int size) {
  if (!buffer || size <= 0) return 0;
  std::lock_guard<std::mutex> hold(g_lock);
  const int kept = readLocked(buffer, size);
  return kept > 0 ? kept : 0;
}

ZQVISA_API int viErrCode() {
  std::lock_guard<std::mutex> hold(g_lock);
  if (g_error == ZQVI_VERSION_MISMATCH) return g_error;
  const int state = stateLocked();
  if (state != ZQVI_DLL_NOT_READY) closeLocked();
  return state;
}
