// A TCP server on 127.0.0.1 for the link's tests, misbehaving as a script says: every connection
// it accepts goes to the next step of the script, on the server's thread. A connection stays open
// after its step until the step drops it or the server ends.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "support/frame_builder.h"

namespace morvik::testing {

class ServerConnection {
 public:
  explicit ServerConnection(int descriptor) : descriptor_(descriptor) {}
  void Send(const Bytes& bytes) const;
  // Whatever the client sent within the wait.
  Bytes Receive(std::chrono::milliseconds wait) const;
  // Drops the connection: the client reads its end.
  void Drop() const;

 private:
  int descriptor_;
};

class ScriptedServer {
 public:
  using Step = std::function<void(const ServerConnection&)>;

  // Listens on a free port, or on port when it is not 0.
  explicit ScriptedServer(std::vector<Step> script, std::uint16_t port = 0);
  // Closes every connection.
  ~ScriptedServer();
  ScriptedServer(const ScriptedServer&) = delete;
  ScriptedServer& operator=(const ScriptedServer&) = delete;

  std::uint16_t Port() const { return port_; }
  int Accepted() const { return accepted_; }

 private:
  void Serve();

  std::vector<Step> script_;
  int listener_ = -1;
  std::uint16_t port_ = 0;
  std::atomic<int> accepted_ = 0;
  std::atomic<bool> stopping_ = false;
  std::vector<int> connections_;
  std::thread thread_;
};

// A port on 127.0.0.1 where nothing listens (a connection is refused).
std::uint16_t UnusedPort();

}  // namespace morvik::testing
