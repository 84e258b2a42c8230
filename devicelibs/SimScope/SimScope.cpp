#include "SimScope.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "zqplatform/SerialPort.h"

struct SimScope::Connection {
  int fd = -1;
  bool pty = false;
  std::string input;
  std::string output;
  size_t outputStart = 0;
};

namespace {

constexpr int kPtyBaud = 38400;
constexpr size_t kLongestCommand = 1 << 20;

void setNonBlocking(int fd) { ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK); }

}  // namespace

SimScope::SimScope(const SimScopeOptions& options) : instrument_(options) {}

SimScope::~SimScope() { Stop(); }

bool SimScope::Start(int port, bool pty) {
  Stop();
  stopping_ = false;
  listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listenFd_ < 0) return false;
  const int on = 1;
  ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(port));
  socklen_t length = sizeof(address);
  if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
      ::listen(listenFd_, 8) != 0 ||
      ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    Stop();
    return false;
  }
  setNonBlocking(listenFd_);
  port_ = ntohs(address.sin_port);
  if (pty) {
    ptyMaster_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (ptyMaster_ < 0 || ::grantpt(ptyMaster_) != 0 || ::unlockpt(ptyMaster_) != 0) {
      Stop();
      return false;
    }
    char name[128] = {};
    if (::ptsname_r(ptyMaster_, name, sizeof(name)) != 0) {
      Stop();
      return false;
    }
    ptyPath_ = name;
    // The instrument keeps its own hold on the line, so that the master
    // does not see a hang-up between two clients, and puts it in raw mode
    // before any client comes.
    ptySlave_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (ptySlave_ < 0 || !zqplatform::ConfigureRawSerial(ptySlave_, kPtyBaud)) {
      Stop();
      return false;
    }
    setNonBlocking(ptyMaster_);
  }
  if (::pipe2(wakeFds_, O_CLOEXEC | O_NONBLOCK) != 0) {
    Stop();
    return false;
  }
  thread_ = std::thread([this] { run(); });
  return true;
}

void SimScope::Stop() {
  stopping_ = true;
  if (wakeFds_[1] >= 0) {
    const char byte = 0;
    (void)::write(wakeFds_[1], &byte, 1);
  }
  if (thread_.joinable()) thread_.join();
  for (int* fd : {&listenFd_, &ptyMaster_, &ptySlave_, &wakeFds_[0], &wakeFds_[1]}) {
    if (*fd >= 0) ::close(*fd);
    *fd = -1;
  }
  ptyPath_.clear();
  port_ = 0;
}

void SimScope::run() {
  std::vector<Connection> connections;
  if (ptyMaster_ >= 0) {
    Connection pty;
    pty.fd = ptyMaster_;
    pty.pty = true;
    connections.push_back(pty);
  }
  while (!stopping_) {
    std::vector<pollfd> fds;
    fds.push_back({wakeFds_[0], POLLIN, 0});
    fds.push_back({listenFd_, POLLIN, 0});
    for (const Connection& connection : connections) {
      short events = POLLIN;
      if (connection.outputStart < connection.output.size()) events |= POLLOUT;
      fds.push_back({connection.fd, events, 0});
    }
    if (::poll(fds.data(), fds.size(), 1000) < 0 && errno != EINTR) break;
    if (fds[1].revents & POLLIN) {
      const int client = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
      if (client >= 0) {
        const int on = 1;
        ::setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
        Connection connection;
        connection.fd = client;
        connections.push_back(connection);
      }
    }
    for (size_t i = 0; i < connections.size() && i + 2 < fds.size(); ++i) {
      Connection& connection = connections[i];
      const short revents = fds[i + 2].revents;
      if (revents & POLLIN) receive(connection);
      if (connection.fd >= 0 && (revents & POLLOUT)) flush(connection);
      if (connection.fd >= 0 && !connection.pty && (revents & (POLLHUP | POLLERR)) && !(revents & POLLIN)) {
        ::close(connection.fd);
        connection.fd = -1;
      }
    }
    for (auto it = connections.begin(); it != connections.end();) {
      if (it->fd < 0)
        it = connections.erase(it);
      else
        ++it;
    }
  }
  for (Connection& connection : connections)
    if (!connection.pty && connection.fd >= 0) ::close(connection.fd);
}

void SimScope::receive(Connection& connection) {
  char chunk[4096];
  const ssize_t n = ::read(connection.fd, chunk, sizeof(chunk));
  if (n <= 0) {
    if (!connection.pty && (n == 0 || (errno != EAGAIN && errno != EINTR))) {
      ::close(connection.fd);
      connection.fd = -1;
    }
    return;
  }
  connection.input.append(chunk, static_cast<size_t>(n));
  for (;;) {
    const size_t lineEnd = connection.input.find('\n');
    if (lineEnd == std::string::npos) break;
    std::string line = connection.input.substr(0, lineEnd);
    connection.input.erase(0, lineEnd + 1);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string reply = instrument_.Handle(line);
    if (connection.outputStart >= connection.output.size()) {
      connection.output.clear();
      connection.outputStart = 0;
    }
    connection.output += reply;
  }
  if (connection.input.size() > kLongestCommand) connection.input.clear();
  flush(connection);
}

void SimScope::flush(Connection& connection) {
  while (connection.outputStart < connection.output.size()) {
    const ssize_t n = ::write(connection.fd, connection.output.data() + connection.outputStart,
                              connection.output.size() - connection.outputStart);
    if (n <= 0) return;
    connection.outputStart += static_cast<size_t>(n);
  }
}
