// What becomes of a frame after an attempt to send it, and how long the sender waits before the
// next attempt (Retry-After as RFC 9110 defines it).
//
// Any 2xx is success. No answer (the network, a timeout, TLS), 408, 429 and 5xx are tried again,
// and so is every status that is neither 2xx nor 4xx (a redirect is not followed: the frame
// waits until the URL is right). Every other 4xx drops the frame, since sending it again would
// be refused again; its reason is the status and the first line of the server's answer.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "forward/forward_timings.h"
#include "net/http_poster.h"

namespace morvik {

enum class AnswerVerdict { kSent, kRetry, kDrop };

struct AnswerJudgement {
  AnswerVerdict verdict = AnswerVerdict::kRetry;
  // Why a frame is tried again or dropped: "400 Bad Request: missing field", "503 Service
  // Unavailable", the network's failure; empty when sent.
  std::string reason;
};

AnswerJudgement JudgeAnswer(const HttpAnswer& answer);

// "404 Not Found" (the reason phrases of RFC 9110 and 429 of RFC 6585), the number alone for a
// status without a phrase of its own.
std::string StatusText(int status);

// The first line of a server's answer as a reason may show it: printable ASCII (every other byte
// a "?"), blanks around it trimmed, at most kReasonLineMost characters.
inline constexpr std::size_t kReasonLineMost = 200;
std::string ReasonLine(std::string_view body);

// The wait before the next attempt: the backoff, or the server's Retry-After when it asks for
// longer (at most timings.longestRetryAfter).
std::chrono::milliseconds RetryWait(std::chrono::milliseconds backoff,
                                    std::optional<std::int64_t> retryAfterSeconds,
                                    const ForwardTimings& timings);

// The backoff after one more failure: twice as long, at most timings.longestRetry.
std::chrono::milliseconds NextBackoff(std::chrono::milliseconds backoff,
                                      const ForwardTimings& timings);

}  // namespace morvik
