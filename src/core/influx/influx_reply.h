// What an InfluxDB 1.x server's answer to a write or a query means for the points.
#pragma once

#include <string>

#include "net/http_poster.h"

namespace morvik {

enum class ReplyMeaning {
  kTaken,       // a write: every point is in; a query: it ran
  kNoDatabase,  // a write to a database that does not exist (404 "database not found")
  kRefused,     // the server will not take it as it is (another 4xx, a partial write too)
  kTryAgain,    // no answer, or the server failed (5xx): it may take it later
};

struct ReplyVerdict {
  ReplyMeaning meaning = ReplyMeaning::kTaken;
  // Why, for the user: the server's own message ("partial write: field type conflict: ...") or
  // what stood in the way ("HTTP 503", "Couldn't connect to server").
  std::string message;
};

ReplyVerdict JudgeWriteReply(const HttpAnswer& reply);
// A query's answer: 200 can still carry the statement's error in its results.
ReplyVerdict JudgeQueryReply(const HttpAnswer& reply);

// The "error" of a JSON answer, as an 8-bit text of at most kMostMessageChars characters (a
// character beyond Latin-1 becomes "?"); empty when there is none.
std::string ServerError(const std::string& body);
inline constexpr std::size_t kMostMessageChars = 1000;

}  // namespace morvik
