#include "zqplatform/SerialPort.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "zqplatform/Sleep.h"

namespace zqplatform {
namespace {

speed_t speedOf(int baud) {
  switch (baud) {
    case 1200:
      return B1200;
    case 2400:
      return B2400;
    case 4800:
      return B4800;
    case 9600:
      return B9600;
    case 19200:
      return B19200;
    case 38400:
      return B38400;
    case 57600:
      return B57600;
    case 115200:
      return B115200;
    case 230400:
      return B230400;
    default:
      return B0;
  }
}

void setError(std::string* errorText, const char* step) {
  if (errorText) *errorText = std::string(step) + ": " + std::strerror(errno);
}

}  // namespace

bool ConfigureRawSerial(int fd, int baud) {
  const speed_t speed = speedOf(baud);
  if (speed == B0) return false;
  termios tio{};
  if (::tcgetattr(fd, &tio) != 0) return false;
  ::cfmakeraw(&tio);
  tio.c_cflag &= ~(PARENB | CSTOPB | CSIZE | CRTSCTS);
  tio.c_cflag |= CS8 | CLOCAL | CREAD;
  tio.c_iflag &= ~(IXON | IXOFF | IXANY);
  tio.c_cc[VMIN] = 0;
  tio.c_cc[VTIME] = 0;
  ::cfsetispeed(&tio, speed);
  ::cfsetospeed(&tio, speed);
  return ::tcsetattr(fd, TCSANOW, &tio) == 0;
}

SerialPort::~SerialPort() { Close(); }

bool SerialPort::Open(const std::string& path, int baud, std::string* errorText) {
  Close();
  const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    setError(errorText, "open");
    return false;
  }
  if (!::isatty(fd)) {
    if (errorText) *errorText = "not a serial line";
    ::close(fd);
    return false;
  }
  // Exclusive: a second open of the line fails until this one closes.
  if (::ioctl(fd, TIOCEXCL) != 0 || !ConfigureRawSerial(fd, baud)) {
    setError(errorText, "configure");
    ::close(fd);
    return false;
  }
  // DTR and RTS off; a pseudo-terminal has no modem lines, so failure here
  // is not an error.
  int lines = TIOCM_DTR | TIOCM_RTS;
  (void)::ioctl(fd, TIOCMBIC, &lines);
  ::tcflush(fd, TCIOFLUSH);
  fd_ = fd;
  baud_ = baud;
  return true;
}

void SerialPort::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  baud_ = 0;
}

int SerialPort::Read(void* buffer, int size, int totalTimeoutMs) {
  if (fd_ < 0 || !buffer || size < 0) return -1;
  auto* out = static_cast<uint8_t*>(buffer);
  int got = 0;
  const uint64_t deadline = monotonicMs() + static_cast<uint64_t>(totalTimeoutMs < 0 ? 0 : totalTimeoutMs);
  while (got < size) {
    const ssize_t n = ::read(fd_, out + got, static_cast<size_t>(size - got));
    if (n > 0) {
      got += static_cast<int>(n);
      continue;
    }
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) return got > 0 ? got : -1;
    const uint64_t now = monotonicMs();
    if (now >= deadline) break;
    pollfd p{fd_, POLLIN, 0};
    const int ready = ::poll(&p, 1, static_cast<int>(deadline - now));
    if (ready < 0 && errno != EINTR) return got > 0 ? got : -1;
    if (ready > 0 && (p.revents & (POLLERR | POLLNVAL))) return got > 0 ? got : -1;
    // POLLHUP with nothing to read: the other end is gone; the next read
    // returns 0 and the loop ends at the deadline, so wait no longer.
    if (ready > 0 && (p.revents & POLLHUP) && !(p.revents & POLLIN)) break;
  }
  return got;
}

int SerialPort::ReadAvailable(void* buffer, int size, int totalTimeoutMs) {
  if (fd_ < 0 || !buffer || size < 0) return -1;
  if (size == 0) return 0;
  const uint64_t deadline = monotonicMs() + static_cast<uint64_t>(totalTimeoutMs < 0 ? 0 : totalTimeoutMs);
  for (;;) {
    const ssize_t n = ::read(fd_, buffer, static_cast<size_t>(size));
    if (n > 0) return static_cast<int>(n);
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) return -1;
    const uint64_t now = monotonicMs();
    if (now >= deadline) return 0;
    pollfd p{fd_, POLLIN, 0};
    const int ready = ::poll(&p, 1, static_cast<int>(deadline - now));
    if (ready < 0 && errno != EINTR) return -1;
    if (ready > 0 && !(p.revents & POLLIN) && (p.revents & (POLLERR | POLLNVAL | POLLHUP))) return -1;
  }
}

int SerialPort::Write(const void* data, int size, int totalTimeoutMs) {
  if (fd_ < 0 || (!data && size > 0) || size < 0) return -1;
  const auto* in = static_cast<const uint8_t*>(data);
  int put = 0;
  const uint64_t deadline = monotonicMs() + static_cast<uint64_t>(totalTimeoutMs < 0 ? 0 : totalTimeoutMs);
  while (put < size) {
    const ssize_t n = ::write(fd_, in + put, static_cast<size_t>(size - put));
    if (n > 0) {
      put += static_cast<int>(n);
      continue;
    }
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) return -1;
    const uint64_t now = monotonicMs();
    if (now >= deadline) break;
    pollfd p{fd_, POLLOUT, 0};
    if (::poll(&p, 1, static_cast<int>(deadline - now)) < 0 && errno != EINTR) return -1;
  }
  return put;
}

void SerialPort::DiscardInput() {
  if (fd_ >= 0) ::tcflush(fd_, TCIFLUSH);
}

void SerialPort::DiscardOutput() {
  if (fd_ >= 0) ::tcflush(fd_, TCOFLUSH);
}

}  // namespace zqplatform
