#include "influx/influxd_server.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "influx/influx_target.h"
#include "support/frame_builder.h"
#include "support/scripted_server.h"

namespace morvik::testing {

namespace {

constexpr const char* kInfluxd = "/usr/bin/influxd";
constexpr auto kStartTime = std::chrono::seconds(30);
constexpr auto kStopTime = std::chrono::seconds(10);
// Another test's server may take a free port between its choice and influxd's start.
constexpr int kStartAttempts = 3;

std::string Config(const std::string& folder, std::uint16_t httpPort, std::uint16_t rpcPort) {
  const std::string port = std::to_string(httpPort);
  return "reporting-disabled = true\n"
         "bind-address = \"127.0.0.1:" +
         std::to_string(rpcPort) +
         "\"\n"
         "[meta]\n"
         "  dir = \"" +
         folder +
         "/meta\"\n"
         "  logging-enabled = false\n"
         "[data]\n"
         "  dir = \"" +
         folder +
         "/data\"\n"
         "  wal-dir = \"" +
         folder +
         "/wal\"\n"
         "  query-log-enabled = false\n"
         "[monitor]\n"
         "  store-enabled = false\n"
         "[subscriber]\n"
         "  enabled = false\n"
         "[continuous_queries]\n"
         "  enabled = false\n"
         "  log-enabled = false\n"
         "[http]\n"
         "  enabled = true\n"
         "  bind-address = \"127.0.0.1:" +
         port +
         "\"\n"
         "  log-enabled = false\n"
         "  pprof-enabled = false\n"
         "[logging]\n"
         "  level = \"error\"\n"
         "  suppress-logo = true\n";
}

// What the server said last, for a test that cannot use it.
std::string LogTail(const std::string& path) {
  std::string log = ReadFile(path);
  if (log.size() > 2000) log = log.substr(log.size() - 2000);
  return log;
}

}  // namespace

// The answers of queries are read whole.
InfluxdServer::InfluxdServer()
    : http_(CurlPosterSettings{std::chrono::seconds(5), std::chrono::seconds(60), std::nullopt,
                               1 << 30}) {
  if (::access(kInfluxd, X_OK) != 0) {
    problem_ = std::string(kInfluxd) +
               " is not installed (Debian's package influxdb; scripts/install-deps.sh installs it)";
    return;
  }
  for (int attempt = 0; attempt < kStartAttempts && !Running(); ++attempt) {
    httpPort_ = UnusedPort();
    do {
      rpcPort_ = UnusedPort();
    } while (rpcPort_ == httpPort_);
    std::ofstream(folder_.File("influxdb.conf")) << Config(folder_.Path(), httpPort_, rpcPort_);
    Start();
  }
}

InfluxdServer::~InfluxdServer() {
  Stop();
}

std::string InfluxdServer::Url() const {
  return "http://127.0.0.1:" + std::to_string(httpPort_);
}

bool InfluxdServer::Start() {
  if (Running()) return true;
  problem_.clear();
  return Spawn() && WaitUntilAnswering();
}

bool InfluxdServer::Spawn() {
  // Everything the child needs is made before the fork: after it, only calls that allocate nothing.
  const std::string log = folder_.File("influxd.log");
  std::vector<std::string> argText{kInfluxd, "run", "-config", folder_.File("influxdb.conf")};
  std::vector<char*> argv;
  for (std::string& arg : argText) argv.push_back(arg.data());
  argv.push_back(nullptr);
  // Nothing of this environment: influxd takes INFLUXDB_* variables over its configuration.
  std::vector<std::string> envText{"PATH=/usr/bin:/bin", "HOME=" + folder_.Path()};
  std::vector<char*> envp;
  for (std::string& entry : envText) envp.push_back(entry.data());
  envp.push_back(nullptr);
  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid < 0) {
    problem_ = std::string("cannot start ") + kInfluxd + ": " + std::strerror(errno);
    return false;
  }
  if (pid == 0) {
    // The server ends with the test, also when the test crashes before it could stop it.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent) ::_exit(127);
    const int in = ::open("/dev/null", O_RDONLY);
    const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (in < 0 || out < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 || ::dup2(out, 2) < 0) {
      ::_exit(127);
    }
    ::execve(kInfluxd, argv.data(), envp.data());
    ::_exit(127);
  }
  pid_ = pid;
  return true;
}

bool InfluxdServer::WaitUntilAnswering() {
  const auto deadline = std::chrono::steady_clock::now() + kStartTime;
  while (std::chrono::steady_clock::now() < deadline) {
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      problem_ =
          std::string(kInfluxd) + " ended at its start: " + LogTail(folder_.File("influxd.log"));
      return false;
    }
    const HttpAnswer reply = http_.Post(Url() + "/query", "application/x-www-form-urlencoded",
                                        QueryForm("SHOW DATABASES"));
    if (reply.Arrived() && reply.status == 200) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  problem_ = std::string(kInfluxd) + " did not answer on " + Url() +
             " within 30 s: " + LogTail(folder_.File("influxd.log"));
  Stop();
  problem_ += " (stopped)";
  return false;
}

void InfluxdServer::Stop() {
  if (!Running()) return;
  ::kill(pid_, SIGTERM);
  const auto deadline = std::chrono::steady_clock::now() + kStopTime;
  int status = 0;
  while (::waitpid(pid_, &status, WNOHANG) != pid_) {
    if (std::chrono::steady_clock::now() >= deadline) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  pid_ = -1;
  problem_ = "stopped";
}

InfluxdServer::Rows InfluxdServer::Select(const std::string& statement,
                                          const std::string& database) {
  Rows rows;
  std::string form = QueryForm(statement) + "&epoch=ms";
  if (!database.empty()) form += "&db=" + PercentEncoded(database);
  const HttpAnswer reply = http_.Post(Url() + "/query", "application/x-www-form-urlencoded", form);
  const nlohmann::json answer = nlohmann::json::parse(reply.body, nullptr, false);
  if (!reply.Arrived() || reply.status != 200 || !answer.is_object() ||
      !answer.contains("results") || answer["results"].empty()) {
    rows.problem = statement + ": " + reply.failure + " " + std::to_string(reply.status) + " " +
                   reply.body.substr(0, 1000);
    return rows;
  }
  const nlohmann::json& result = answer["results"][0];
  if (result.contains("error")) {
    rows.problem = statement + ": " + result["error"].dump();
    return rows;
  }
  if (!result.contains("series") || result["series"].empty()) return rows;
  const nlohmann::json& series = result["series"][0];
  for (const auto& column : series.value("columns", nlohmann::json::array())) {
    rows.columns.push_back(column.get<std::string>());
  }
  // A series without rows (SHOW DATABASES with none) has no values at all.
  rows.values = series.value("values", nlohmann::json::array());
  return rows;
}

int InfluxdServer::Rows::Column(const std::string& name) const {
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (columns[i] == name) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace morvik::testing
