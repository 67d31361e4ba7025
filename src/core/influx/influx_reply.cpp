#include "influx/influx_reply.h"

#include <nlohmann/json.hpp>

#include <string_view>

namespace morvik {

namespace {

// An UTF-8 text from the server as the program's 8-bit text: Latin-1 as it is, anything beyond it
// "?", control characters blanks.
std::string Latin1Message(std::string_view utf8) {
  std::string text;
  for (std::size_t i = 0; i < utf8.size() && text.size() < kMostMessageChars; ++i) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    if (byte < 0x80) {
      text += byte < 0x20 || byte == 0x7F ? ' ' : static_cast<char>(byte);
      continue;
    }
    const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
    if (length == 2 && byte >= 0xC2 && byte <= 0xC3 && i + 1 < utf8.size() &&
        (static_cast<unsigned char>(utf8[i + 1]) & 0xC0) == 0x80) {
      text += static_cast<char>(((byte & 0x1F) << 6) | (utf8[i + 1] & 0x3F));
    } else {
      text += '?';
    }
    i += length - 1;
  }
  return text;
}

std::string StatusText(long status) {
  return "HTTP " + std::to_string(status);
}

// The server's message, or the status when it gave none.
std::string MessageOf(const HttpAnswer& reply) {
  const std::string error = ServerError(reply.body);
  return error.empty() ? StatusText(reply.status) : error;
}

ReplyVerdict JudgeFailure(const HttpAnswer& reply) {
  if (!reply.Arrived()) return {ReplyMeaning::kTryAgain, reply.failure};
  if (reply.status >= 500) {
    const std::string error = ServerError(reply.body);
    return {ReplyMeaning::kTryAgain,
            StatusText(reply.status) + (error.empty() ? "" : ": " + error)};
  }
  // 4xx, and what no InfluxDB answers to a write (a redirect: the URL is not the server's).
  return {ReplyMeaning::kRefused, MessageOf(reply)};
}

bool IsSuccess(const HttpAnswer& reply) {
  return reply.Arrived() && reply.status >= 200 && reply.status < 300;
}

}  // namespace

ReplyVerdict JudgeWriteReply(const HttpAnswer& reply) {
  if (IsSuccess(reply)) return {ReplyMeaning::kTaken, {}};
  if (reply.Arrived() && reply.status == 404) {
    const std::string error = ServerError(reply.body);
    if (error.starts_with("database not found")) return {ReplyMeaning::kNoDatabase, error};
  }
  return JudgeFailure(reply);
}

ReplyVerdict JudgeQueryReply(const HttpAnswer& reply) {
  if (!IsSuccess(reply)) return JudgeFailure(reply);
  const nlohmann::json answer = nlohmann::json::parse(reply.body, nullptr, false);
  if (answer.is_object()) {
    const auto results = answer.find("results");
    if (results != answer.end() && results->is_array()) {
      for (const nlohmann::json& result : *results) {
        const auto error = result.is_object() ? result.find("error") : result.end();
        if (error != result.end() && error->is_string()) {
          return {ReplyMeaning::kRefused, Latin1Message(error->get<std::string>())};
        }
      }
    }
  }
  const std::string error = ServerError(reply.body);
  if (!error.empty()) return {ReplyMeaning::kRefused, error};
  return {ReplyMeaning::kTaken, {}};
}

std::string ServerError(const std::string& body) {
  const nlohmann::json answer = nlohmann::json::parse(body, nullptr, false);
  if (!answer.is_object()) return {};
  const auto error = answer.find("error");
  if (error == answer.end() || !error->is_string()) return {};
  return Latin1Message(error->get<std::string>());
}

}  // namespace morvik
