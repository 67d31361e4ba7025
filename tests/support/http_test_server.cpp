#include "support/http_test_server.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>

#include "support/loopback_listener.h"
#include "text/ascii_case.h"

namespace morvik::testing {

namespace {

constexpr std::size_t kHeadMost = 1 << 16;
constexpr std::size_t kBodyMost = 1 << 24;

bool SendAll(int descriptor, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t count = ::send(descriptor, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (count <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(count));
  }
  return true;
}

// Reads more of the connection into buffer; false when it ended.
bool ReadMore(int descriptor, std::string& buffer) {
  char chunk[16384];
  const ssize_t count = ::recv(descriptor, chunk, sizeof chunk, 0);
  if (count <= 0) return false;
  buffer.append(chunk, static_cast<std::size_t>(count));
  return true;
}

std::string Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return std::string(text);
}

// The head of a request (its lines up to the blank one) parsed; false when it is not HTTP.
bool ParseHead(std::string_view head, HttpRequest& request) {
  const std::size_t lineEnd = head.find("\r\n");
  const std::string_view line = head.substr(0, lineEnd);
  const std::size_t first = line.find(' ');
  const std::size_t second = line.find(' ', first + 1);
  if (first == std::string_view::npos || second == std::string_view::npos) return false;
  request.method = std::string(line.substr(0, first));
  request.target = std::string(line.substr(first + 1, second - first - 1));
  std::size_t at = lineEnd == std::string_view::npos ? head.size() : lineEnd + 2;
  while (at < head.size()) {
    std::size_t end = head.find("\r\n", at);
    if (end == std::string_view::npos) end = head.size();
    const std::string_view header = head.substr(at, end - at);
    const std::size_t colon = header.find(':');
    if (colon != std::string_view::npos) {
      request.headers.emplace_back(std::string(header.substr(0, colon)),
                                   Trimmed(header.substr(colon + 1)));
    }
    at = end + 2;
  }
  return true;
}

}  // namespace

std::string HttpRequest::Header(std::string_view name) const {
  for (const auto& [key, value] : headers) {
    if (EqualsIgnoringCase(key, name)) return value;
  }
  return {};
}

std::string HttpRequest::Query() const {
  const std::size_t mark = target.find('?');
  return mark == std::string::npos ? std::string() : target.substr(mark + 1);
}

std::string_view HttpReasonPhrase(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 201:
      return "Created";
    case 204:
      return "No Content";
    case 301:
      return "Moved Permanently";
    case 400:
      return "Bad Request";
    case 404:
      return "Not Found";
    case 408:
      return "Request Timeout";
    case 429:
      return "Too Many Requests";
    case 500:
      return "Internal Server Error";
    case 503:
      return "Service Unavailable";
    default:
      return "Status";
  }
}

HttpTestServer::HttpTestServer(Script script, std::uint16_t port) : script_(std::move(script)) {
  listener_ = ListenOnLoopback(port, 16, port_);
  acceptor_ = std::thread([this] { Accept(); });
}

HttpTestServer::HttpTestServer(std::vector<HttpReply> replies, std::uint16_t port)
    : HttpTestServer(
          [replies = std::move(replies)](const HttpRequest&, std::size_t index) {
            return replies.empty() ? HttpReply{} : replies[std::min(index, replies.size() - 1)];
          },
          port) {}

HttpTestServer::~HttpTestServer() {
  stopping_ = true;
  ::shutdown(listener_, SHUT_RDWR);
  acceptor_.join();
  {
    const std::lock_guard lock(mutex_);
    for (const int descriptor : descriptors_) ::shutdown(descriptor, SHUT_RDWR);
  }
  changed_.notify_all();
  for (std::thread& thread : threads_) thread.join();
  for (const int descriptor : descriptors_) ::close(descriptor);
  ::close(listener_);
}

std::string HttpTestServer::Url(std::string_view path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

std::vector<HttpRequest> HttpTestServer::Requests() const {
  const std::lock_guard lock(mutex_);
  return requests_;
}

std::size_t HttpTestServer::RequestCount() const {
  const std::lock_guard lock(mutex_);
  return requests_.size();
}

bool HttpTestServer::WaitForRequests(std::size_t count, std::chrono::milliseconds patience) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, patience, [&] { return requests_.size() >= count; });
}

void HttpTestServer::Accept() {
  while (!stopping_) {
    pollfd poll{listener_, POLLIN, 0};
    if (::poll(&poll, 1, 50) <= 0) continue;
    const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) continue;
    const int yes = 1;
    ::setsockopt(connection, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    ++connections_;
    const std::lock_guard lock(mutex_);
    descriptors_.push_back(connection);
    threads_.emplace_back([this, connection] { Serve(connection); });
  }
}

bool HttpTestServer::Hold(std::chrono::milliseconds hold) {
  std::unique_lock lock(mutex_);
  changed_.wait_for(lock, hold, [this] { return stopping_.load(); });
  return !stopping_;
}

void HttpTestServer::Serve(int connection) {
  std::string buffer;
  while (!stopping_) {
    std::size_t headEnd;
    while ((headEnd = buffer.find("\r\n\r\n")) == std::string::npos) {
      if (buffer.size() > kHeadMost || !ReadMore(connection, buffer)) return;
    }
    HttpRequest request;
    if (!ParseHead(std::string_view(buffer).substr(0, headEnd), request)) return;
    const std::size_t length = static_cast<std::size_t>(
        std::strtoull(request.Header("Content-Length").c_str(), nullptr, 10));
    if (length > kBodyMost) return;
    const std::size_t bodyStart = headEnd + 4;
    while (buffer.size() < bodyStart + length) {
      if (!ReadMore(connection, buffer)) return;
    }
    request.body = buffer.substr(bodyStart, length);
    buffer.erase(0, bodyStart + length);

    std::size_t index = 0;
    {
      const std::lock_guard lock(mutex_);
      index = requests_.size();
      requests_.push_back(request);
    }
    changed_.notify_all();
    const HttpReply reply = script_(request, index);
    if (reply.hold.count() > 0 && !Hold(reply.hold)) return;
    if (reply.close) {
      ::shutdown(connection, SHUT_RDWR);
      return;
    }
    std::string answer = "HTTP/1.1 " + std::to_string(reply.status) + " " +
                         std::string(HttpReasonPhrase(reply.status)) + "\r\n";
    answer += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
    for (const auto& [name, value] : reply.headers) answer += name + ": " + value + "\r\n";
    answer += "\r\n";
    answer += reply.body;
    if (!SendAll(connection, answer)) return;
  }
}

}  // namespace morvik::testing
