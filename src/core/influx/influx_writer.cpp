#include "influx/influx_writer.h"

namespace morvik {

namespace {

constexpr std::string_view kLinesType = "text/plain; charset=utf-8";
constexpr std::string_view kFormType = "application/x-www-form-urlencoded";

}  // namespace

ReplyVerdict InfluxWriter::Write(std::string_view lines) {
  ReplyVerdict verdict = JudgeWriteReply(http_.Post(WriteUrl(target_), kLinesType, lines));
  if (verdict.meaning == ReplyMeaning::kNoDatabase && !created_) {
    const ReplyVerdict created = JudgeQueryReply(http_.Post(
        QueryUrl(target_), kFormType, QueryForm(CreateDatabaseStatement(target_.database))));
    if (created.meaning != ReplyMeaning::kTaken) {
      return {created.meaning, target_.url + " could not create the database \"" +
                                   target_.database + "\": " + created.message};
    }
    created_ = true;
    verdict = JudgeWriteReply(http_.Post(WriteUrl(target_), kLinesType, lines));
  }
  switch (verdict.meaning) {
    case ReplyMeaning::kTaken:
      break;
    case ReplyMeaning::kNoDatabase:
      // Still not found after it was created: the server does not keep what it is told.
      verdict.meaning = ReplyMeaning::kRefused;
      [[fallthrough]];
    case ReplyMeaning::kRefused:
      verdict.message = target_.url + " refused the points: " + verdict.message;
      break;
    case ReplyMeaning::kTryAgain:
      verdict.message = target_.url + ": " + verdict.message;
      break;
  }
  return verdict;
}

}  // namespace morvik
