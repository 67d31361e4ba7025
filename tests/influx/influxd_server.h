// A real InfluxDB 1.x server for the tests: Debian's influxd, started on loopback ports of its own
// with its data, meta and WAL folders in a temporary folder, reporting and every listener but HTTP
// off, and stopped (SIGTERM, then SIGKILL) afterwards. A server already running on this machine
// is neither used nor touched. The server ends with the thread that started it, at the latest:
// start and stop it on the test's own thread.
//
// Where influxd is missing or does not start, Problem() says why and a test skips with it:
//   MORVIK_NEED_INFLUXD(server);
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "net/curl_poster.h"
#include "support/test_session.h"

namespace morvik::testing {

class InfluxdServer {
 public:
  // Starts the server and waits until it answers.
  InfluxdServer();
  ~InfluxdServer();
  InfluxdServer(const InfluxdServer&) = delete;
  InfluxdServer& operator=(const InfluxdServer&) = delete;

  bool Running() const { return pid_ > 0; }
  // Why the server is not running; empty while it is.
  const std::string& Problem() const { return problem_; }
  // http://127.0.0.1:<port>
  std::string Url() const;
  pid_t Pid() const { return pid_; }

  // Stops the server; Start runs it again on the same port with the same folders.
  void Stop();
  bool Start();

  // The rows of the first series of an InfluxQL query's first statement (POST /query, times in
  // milliseconds), and its columns; none, and the problem, when the query failed.
  struct Rows {
    std::vector<std::string> columns;
    nlohmann::json values = nlohmann::json::array();
    std::string problem;
    // The column's index; -1 when the query has no such column.
    int Column(const std::string& name) const;
  };
  Rows Select(const std::string& statement, const std::string& database);

 private:
  bool Spawn();
  bool WaitUntilAnswering();

  TempDir folder_;
  std::uint16_t httpPort_ = 0;
  std::uint16_t rpcPort_ = 0;
  pid_t pid_ = -1;
  std::string problem_;
  CurlPoster http_;
};

// Skips the test, with the reason, when the server is not running.
#define MORVIK_NEED_INFLUXD(server) \
  if (!(server).Running())          \
  GTEST_SKIP() << "no InfluxDB server for this test: " << (server).Problem()

}  // namespace morvik::testing
