// What the answers of an InfluxDB 1.x server mean for a write and a query.
#include "influx/influx_reply.h"

#include <gtest/gtest.h>

namespace morvik::testing {
namespace {

struct ReplyCase {
  const char* label;
  HttpAnswer reply;
  ReplyMeaning meaning;
  std::string message;
};

class WriteReplyTest : public ::testing::TestWithParam<ReplyCase> {};

TEST_P(WriteReplyTest, TellsWhetherThePointsAreInOrMayBeLater) {
  const ReplyVerdict verdict = JudgeWriteReply(GetParam().reply);
  EXPECT_EQ(verdict.meaning, GetParam().meaning);
  EXPECT_EQ(verdict.message, GetParam().message);
}

HttpAnswer Answer(int status, std::string body = {}) {
  HttpAnswer answer;
  answer.status = status;
  answer.body = std::move(body);
  return answer;
}

HttpAnswer NoAnswer(std::string failure) {
  HttpAnswer answer;
  answer.failure = std::move(failure);
  return answer;
}

INSTANTIATE_TEST_SUITE_P(
    Replies, WriteReplyTest,
    ::testing::Values(
        ReplyCase{"Written", Answer(204), ReplyMeaning::kTaken, ""},
        ReplyCase{"AnyTwoHundred", Answer(200, "{}"), ReplyMeaning::kTaken, ""},
        ReplyCase{"NoDatabase", Answer(404, R"({"error":"database not found: \"morvik\""})"),
                  ReplyMeaning::kNoDatabase, "database not found: \"morvik\""},
        ReplyCase{"NotTheServersPath", Answer(404, "404 page not found\n"), ReplyMeaning::kRefused,
                  "HTTP 404"},
        ReplyCase{"PartialWrite",
                  Answer(400, R"({"error":"partial write: field type conflict dropped=1"})"),
                  ReplyMeaning::kRefused, "partial write: field type conflict dropped=1"},
        ReplyCase{"NotAllowed", Answer(401, R"({"error":"authorization failed"})"),
                  ReplyMeaning::kRefused, "authorization failed"},
        ReplyCase{"Redirect", Answer(301, "<html>moved</html>"), ReplyMeaning::kRefused,
                  "HTTP 301"},
        ReplyCase{"ServerFailed", Answer(500, R"({"error":"timeout"})"), ReplyMeaning::kTryAgain,
                  "HTTP 500: timeout"},
        ReplyCase{"Unavailable", Answer(503, "busy"), ReplyMeaning::kTryAgain, "HTTP 503"},
        ReplyCase{"NoAnswer", NoAnswer("Couldn't connect to server"), ReplyMeaning::kTryAgain,
                  "Couldn't connect to server"},
        ReplyCase{"MessageBeyondLatin1",
                  Answer(400, "{\"error\":\"caf\\u00e9 \xE4\xB8\xAD\\n\xC3\xA9\"}"),
                  ReplyMeaning::kRefused, "caf\xE9 ? \xE9"},
        ReplyCase{"ErrorNotAText", Answer(400, R"({"error":{"code":1}})"), ReplyMeaning::kRefused,
                  "HTTP 400"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(ServerErrorTest, AMessageIsBounded) {
  const std::string message = ServerError("{\"error\":\"" + std::string(5000, 'x') + "\"}");
  EXPECT_EQ(message, std::string(kMostMessageChars, 'x'));
  EXPECT_EQ(ServerError("not json"), "");
}

TEST(QueryReplyTest, AStatementsErrorInsideAnOkIsARefusal) {
  EXPECT_EQ(JudgeQueryReply(Answer(200, R"({"results":[{"statement_id":0}]})")).meaning,
            ReplyMeaning::kTaken);
  const ReplyVerdict refused =
      JudgeQueryReply(Answer(200, R"({"results":[{"statement_id":0,"error":"not authorized"}]})"));
  EXPECT_EQ(refused.meaning, ReplyMeaning::kRefused);
  EXPECT_EQ(refused.message, "not authorized");
  EXPECT_EQ(JudgeQueryReply(Answer(403, R"({"error":"forbidden"})")).message, "forbidden");
  EXPECT_EQ(JudgeQueryReply(Answer(502)).meaning, ReplyMeaning::kTryAgain);
}

}  // namespace
}  // namespace morvik::testing
