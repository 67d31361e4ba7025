// What the sender does after an answer, and how long it waits before the next attempt.
#include "forward/retry_policy.h"

#include <gtest/gtest.h>

namespace morvik::testing {
namespace {

using namespace std::chrono_literals;

HttpAnswer Answer(int status, std::string body = {}) {
  HttpAnswer answer;
  answer.status = status;
  answer.body = std::move(body);
  return answer;
}

TEST(RetryPolicy, Any2xxIsSentOther4xxDroppedEverythingElseRetried) {
  struct Case {
    int status;
    AnswerVerdict verdict;
    const char* reason;
  };
  const Case cases[] = {
      {200, AnswerVerdict::kSent, ""},
      {201, AnswerVerdict::kSent, ""},
      {299, AnswerVerdict::kSent, ""},
      {400, AnswerVerdict::kDrop, "400 Bad Request"},
      {401, AnswerVerdict::kDrop, "401 Unauthorized"},
      {418, AnswerVerdict::kDrop, "418"},
      {422, AnswerVerdict::kDrop, "422 Unprocessable Content"},
      {499, AnswerVerdict::kDrop, "499"},
      {408, AnswerVerdict::kRetry, "408 Request Timeout"},
      {429, AnswerVerdict::kRetry, "429 Too Many Requests"},
      {500, AnswerVerdict::kRetry, "500 Internal Server Error"},
      {502, AnswerVerdict::kRetry, "502 Bad Gateway"},
      {599, AnswerVerdict::kRetry, "599"},
      {302, AnswerVerdict::kRetry, "302 Found"},
      {308, AnswerVerdict::kRetry, "308 Permanent Redirect"},
      {100, AnswerVerdict::kRetry, "100 Continue"},
      {600, AnswerVerdict::kRetry, "600"},
  };
  for (const Case& c : cases) {
    const AnswerJudgement judgement = JudgeAnswer(Answer(c.status));
    EXPECT_EQ(judgement.verdict, c.verdict) << c.status;
    EXPECT_EQ(judgement.reason, c.reason) << c.status;
  }
  HttpAnswer failed;
  failed.failure = "Could not connect to server";
  EXPECT_EQ(JudgeAnswer(failed).verdict, AnswerVerdict::kRetry);
  EXPECT_EQ(JudgeAnswer(failed).reason, "Could not connect to server");
}

TEST(RetryPolicy, TheReasonIsTheFirstLineOfTheAnswerMadePrintable) {
  EXPECT_EQ(JudgeAnswer(Answer(400, "\r\n  {\"detail\": \"bad frame\"}  \r\nmore")).reason,
            "400 Bad Request: {\"detail\": \"bad frame\"}");
  EXPECT_EQ(JudgeAnswer(Answer(404, " \n\t ")).reason, "404 Not Found");
  EXPECT_EQ(ReasonLine("caf\xC3\xA9\x07."), "caf???.");
  EXPECT_EQ(ReasonLine(std::string(500, 'x')), std::string(kReasonLineMost, 'x'));
}

TEST(RetryPolicy, TheWaitDoublesFromTheFirstToTheLongest) {
  const ForwardTimings timings;
  std::vector<std::chrono::milliseconds> waits;
  std::chrono::milliseconds backoff = timings.firstRetry;
  for (int i = 0; i < 11; ++i) {
    waits.push_back(backoff);
    backoff = NextBackoff(backoff, timings);
  }
  EXPECT_EQ(waits, (std::vector<std::chrono::milliseconds>{1s, 2s, 4s, 8s, 16s, 32s, 64s, 128s,
                                                           256s, 300s, 300s}));
}

TEST(RetryPolicy, RetryAfterIsWaitedForUpToItsLongest) {
  const ForwardTimings timings;
  EXPECT_EQ(RetryWait(4s, std::nullopt, timings), 4s);
  EXPECT_EQ(RetryWait(4s, 0, timings), 4s);
  EXPECT_EQ(RetryWait(4s, -30, timings), 4s);
  EXPECT_EQ(RetryWait(4s, 2, timings), 4s);  // never sooner than the backoff
  EXPECT_EQ(RetryWait(1s, 120, timings), 120s);
  EXPECT_EQ(RetryWait(1s, 3600, timings), 3600s);
  EXPECT_EQ(RetryWait(1s, 3601, timings), 3600s);
  EXPECT_EQ(RetryWait(1s, std::numeric_limits<std::int64_t>::max(), timings), 3600s);
  const ForwardTimings quick{.firstRetry = 10ms, .longestRetry = 80ms, .longestRetryAfter = 1500ms};
  EXPECT_EQ(RetryWait(10ms, 1, quick), 1000ms);
  EXPECT_EQ(RetryWait(10ms, 2, quick), 1500ms);
}

}  // namespace
}  // namespace morvik::testing
