#include "support/scripted_server.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "support/loopback_listener.h"

namespace morvik::testing {

void ServerConnection::Send(const Bytes& bytes) const {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a client that has
    // gone into an error return instead of a SIGPIPE that ends the test program.
    const ssize_t count =
        ::send(descriptor_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (count <= 0) return;
    sent += static_cast<std::size_t>(count);
  }
}

Bytes ServerConnection::Receive(std::chrono::milliseconds wait) const {
  Bytes bytes;
  // The deadline is fixed once, so bytes that trickle in do not prolong the wait.
  const auto deadline = std::chrono::steady_clock::now() + wait;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd poll{descriptor_, POLLIN, 0};
    if (::poll(&poll, 1, static_cast<int>(left.count())) <= 0) break;
    std::uint8_t buffer[512];
    const ssize_t count = ::recv(descriptor_, buffer, sizeof buffer, 0);
    if (count <= 0) break;
    bytes.insert(bytes.end(), buffer, buffer + count);
  }
  return bytes;
}

// shutdown leaves the descriptor open, so its number stays valid in connections_ until the
// destructor closes it.
void ServerConnection::Drop() const {
  ::shutdown(descriptor_, SHUT_RDWR);
}

ScriptedServer::ScriptedServer(std::vector<Step> script, std::uint16_t port)
    : script_(std::move(script)) {
  listener_ = ListenOnLoopback(port, 4, port_);
  thread_ = std::thread([this] { Serve(); });
}

ScriptedServer::~ScriptedServer() {
  stopping_ = true;
  ::shutdown(listener_, SHUT_RDWR);
  // The join comes before the closing, since the thread may still poll the listener or run a step.
  thread_.join();
  ::close(listener_);
  for (const int connection : connections_) ::close(connection);
}

void ScriptedServer::Serve() {
  for (const Step& step : script_) {
    int connection = -1;
    while (!stopping_) {
      pollfd poll{listener_, POLLIN, 0};
      // The 50 ms limit lets the loop look at stopping_ even when no client comes.
      if (::poll(&poll, 1, 50) > 0) {
        connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        break;
      }
    }
    if (connection < 0) return;
    ++accepted_;
    connections_.push_back(connection);
    step(ServerConnection(connection));
  }
}

std::uint16_t UnusedPort() {
  std::uint16_t port = 0;
  const int descriptor = ListenOnLoopback(0, 4, port);
  ::close(descriptor);
  return port;
}

}  // namespace morvik::testing
