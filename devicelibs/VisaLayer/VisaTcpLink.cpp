#include "VisaTcpLink.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "zqplatform/Sleep.h"

namespace {

int connectWithin(const addrinfo* address, int timeoutMs) {
  const int fd =
      ::socket(address->ai_family, address->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, address->ai_protocol);
  if (fd < 0) return -1;
  if (::connect(fd, address->ai_addr, address->ai_addrlen) != 0) {
    if (errno != EINPROGRESS) {
      ::close(fd);
      return -1;
    }
    pollfd p{fd, POLLOUT, 0};
    int error = 0;
    socklen_t length = sizeof(error);
    if (::poll(&p, 1, timeoutMs) != 1 || ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0 ||
        error != 0) {
      ::close(fd);
      return -1;
    }
  }
  const int on = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
  return fd;
}

}  // namespace

VisaTcpLink::~VisaTcpLink() {
  if (fd_ >= 0) ::close(fd_);
}

std::unique_ptr<VisaLink> VisaTcpLink::Connect(const std::string& host, int port, int timeoutMs,
                                               ViStatus* status) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0 || !found) {
    *status = VI_ERROR_RSRC_NFOUND;
    return nullptr;
  }
  int fd = -1;
  for (const addrinfo* address = found; address && fd < 0; address = address->ai_next)
    fd = connectWithin(address, timeoutMs);
  ::freeaddrinfo(found);
  if (fd < 0) {
    *status = VI_ERROR_RSRC_NFOUND;
    return nullptr;
  }
  *status = VI_SUCCESS;
  return std::unique_ptr<VisaLink>(new VisaTcpLink(fd));
}

int VisaTcpLink::ReceiveSome(ViByte* buffer, int size, int timeoutMs) {
  const uint64_t deadline = zqplatform::monotonicMs() + static_cast<uint64_t>(timeoutMs);
  for (;;) {
    const ssize_t n = ::recv(fd_, buffer, static_cast<size_t>(size), 0);
    if (n > 0) return static_cast<int>(n);
    if (n == 0) return -1;
    if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) return -1;
    const uint64_t now = zqplatform::monotonicMs();
    if (now >= deadline) return 0;
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(deadline - now)) < 0 && errno != EINTR) return -1;
  }
}

int VisaTcpLink::Send(const ViByte* data, int size, int timeoutMs) {
  const uint64_t deadline = zqplatform::monotonicMs() + static_cast<uint64_t>(timeoutMs);
  int put = 0;
  while (put < size) {
    const ssize_t n = ::send(fd_, data + put, static_cast<size_t>(size - put), MSG_NOSIGNAL);
    if (n > 0) {
      put += static_cast<int>(n);
      continue;
    }
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) return -1;
    const uint64_t now = zqplatform::monotonicMs();
    if (now >= deadline) break;
    pollfd p{fd_, POLLOUT, 0};
    if (::poll(&p, 1, static_cast<int>(deadline - now)) < 0 && errno != EINTR) return -1;
  }
  return put;
}

void VisaTcpLink::DiscardPending() {
  ViByte scratch[4096];
  while (::recv(fd_, scratch, sizeof(scratch), MSG_DONTWAIT) > 0) {
  }
}
