#include "forward/retry_policy.h"

#include <algorithm>
#include <array>
#include <utility>

#include "text/number_format.h"
#include "text/trim.h"

namespace morvik {

namespace {

constexpr std::array<std::pair<int, std::string_view>, 41> kReasonPhrases = {{
    {100, "Continue"},
    {101, "Switching Protocols"},
    {200, "OK"},
    {201, "Created"},
    {202, "Accepted"},
    {203, "Non-Authoritative Information"},
    {204, "No Content"},
    {205, "Reset Content"},
    {206, "Partial Content"},
    {300, "Multiple Choices"},
    {301, "Moved Permanently"},
    {302, "Found"},
    {303, "See Other"},
    {304, "Not Modified"},
    {305, "Use Proxy"},
    {307, "Temporary Redirect"},
    {308, "Permanent Redirect"},
    {400, "Bad Request"},
    {401, "Unauthorized"},
    {402, "Payment Required"},
    {403, "Forbidden"},
    {404, "Not Found"},
    {405, "Method Not Allowed"},
    {406, "Not Acceptable"},
    {407, "Proxy Authentication Required"},
    {408, "Request Timeout"},
    {409, "Conflict"},
    {410, "Gone"},
    {411, "Length Required"},
    {412, "Precondition Failed"},
    {413, "Content Too Large"},
    {414, "URI Too Long"},
    {415, "Unsupported Media Type"},
    {422, "Unprocessable Content"},
    {429, "Too Many Requests"},
    {500, "Internal Server Error"},
    {501, "Not Implemented"},
    {502, "Bad Gateway"},
    {503, "Service Unavailable"},
    {504, "Gateway Timeout"},
    {505, "HTTP Version Not Supported"},
}};

bool Retried(int status) {
  if (status == 408 || status == 429) return true;
  return status < 400 || status > 499;
}

}  // namespace

std::string StatusText(int status) {
  std::string text = IntegerText(status);
  const auto* found = std::find_if(kReasonPhrases.begin(), kReasonPhrases.end(),
                                   [status](const auto& entry) { return entry.first == status; });
  if (found != kReasonPhrases.end()) {
    text += ' ';
    text += found->second;
  }
  return text;
}

std::string ReasonLine(std::string_view body) {
  const std::size_t start = std::min(body.find_first_not_of(" \t\r\n"), body.size());
  const std::string_view first =
      TrimBlanks(body.substr(start, body.find_first_of("\r\n", start) - start));
  std::string line;
  for (const char c : first.substr(0, kReasonLineMost)) {
    const auto byte = static_cast<unsigned char>(c);
    line += byte >= 0x20 && byte < 0x7F ? c : '?';
  }
  return line;
}

AnswerJudgement JudgeAnswer(const HttpAnswer& answer) {
  if (answer.status == 0) return {AnswerVerdict::kRetry, answer.failure};
  if (answer.status >= 200 && answer.status <= 299) return {AnswerVerdict::kSent, {}};
  std::string reason = StatusText(answer.status);
  const std::string line = ReasonLine(answer.body);
  if (!line.empty()) reason += ": " + line;
  return {Retried(answer.status) ? AnswerVerdict::kRetry : AnswerVerdict::kDrop, std::move(reason)};
}

std::chrono::milliseconds RetryWait(std::chrono::milliseconds backoff,
                                    std::optional<std::int64_t> retryAfterSeconds,
                                    const ForwardTimings& timings) {
  if (!retryAfterSeconds || *retryAfterSeconds <= 0) return backoff;
  // Compared in seconds first, so that a huge value cannot overflow the milliseconds.
  const std::int64_t beyondLongest = timings.longestRetryAfter.count() / 1000 + 1;
  const std::chrono::milliseconds asked =
      *retryAfterSeconds >= beyondLongest
          ? timings.longestRetryAfter
          : std::min<std::chrono::milliseconds>(std::chrono::seconds(*retryAfterSeconds),
                                                timings.longestRetryAfter);
  return std::max(backoff, asked);
}

std::chrono::milliseconds NextBackoff(std::chrono::milliseconds backoff,
                                      const ForwardTimings& timings) {
  return backoff >= timings.longestRetry / 2 ? timings.longestRetry : backoff * 2;
}

}  // namespace morvik
