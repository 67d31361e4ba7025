/*
 * Streams a capture through a KissFramer in blocks. The framer calls KissFileFrames for each frame
 * it completes, and that passes the frame on to the sink while counting bytes and over-long
 * frames. The counts feed the progress after each full block and, once the file has ended, a
 * single problem entry for the cut frames.
 */
#include "input/kiss_file_reader.h"

#include <cstdio>
#include <memory>
#include <variant>

#include "input/kiss_framer.h"
#include "io/input_file.h"

namespace morvik {

namespace {

constexpr std::size_t kReadBlock = 1 << 18;

class KissFileFrames final : public KissFrameSink {
 public:
  explicit KissFileFrames(FrameSink& sink) : sink_(sink) {}

  void TakeFrame(std::span<const std::uint8_t> kept, std::size_t fullLength) override {
    // Only kept bytes are counted, without delimiters, escapes or the cut part of a long frame, so
    // the total ends below the file size set as the maximum.
    runningTotal_ += static_cast<std::int64_t>(kept.size());
    if (fullLength > kept.size()) {
      ++overLong_;
      // Zero can stand for "none yet", because an over-long frame is longer than what was kept and
      // so never has length zero.
      firstOverLongLength_ = firstOverLongLength_ == 0 ? fullLength : firstOverLongLength_;
    }
    sink_.TakeFrame({FrameOrigin::kKiss, kept, {}, false});
  }

  // The bytes of the frames taken so far, what the progress shows.
  std::int64_t RunningTotal() const { return runningTotal_; }

  // One problem for all the frames that were cut, however many: a file of them is one box.
  void ReportOverLongFrames(const std::string& path, ReadProblems& problems) const {
    if (overLong_ == 0) return;
    const std::string limit = std::to_string(kFrameBufferSize);
    // A single cut frame is reported with its full length, several only with their number.
    std::string text = overLong_ == 1
                           ? "a frame of " + std::to_string(firstOverLongLength_) +
                                 " bytes is longer than " + limit + " bytes; only its first " +
                                 limit + " bytes were kept"
                           : std::to_string(overLong_) + " frames were longer than " + limit +
                                 " bytes; each kept only its first " + limit + " bytes";
    problems.push_back({path, IoError{EMSGSIZE, std::move(text)}});
  }

 private:
  FrameSink& sink_;
  std::int64_t runningTotal_ = 0;
  std::int64_t overLong_ = 0;
  std::size_t firstOverLongLength_ = 0;
};

}  // namespace

ReadProblems ReadKissFile(const std::string& path, FrameSink& sink, WorkProgress& progress) {
  ReadProblems problems;
  auto opened = OpenRegularFile(path);
  if (auto* error = std::get_if<IoError>(&opened)) {
    problems.push_back({path, std::move(*error), false});
    return problems;
  }
  std::FILE* file = std::get<OpenedFile>(opened).file.get();
  progress.SetMaximum(static_cast<std::int64_t>(std::get<OpenedFile>(opened).size));
  progress.SetValue(0);

  KissFramer framer;
  KissFileFrames frames(sink);
  const auto block = std::make_unique_for_overwrite<std::uint8_t[]>(kReadBlock);
  for (;;) {
    errno = 0;
    const std::size_t got = std::fread(block.get(), 1, kReadBlock, file);
    framer.Feed(std::span(block.get(), got), frames);
    // A short read means the end or an error. The bytes it did bring are already fed, so frames
    // completed before a read error still reach the sink.
    if (got < kReadBlock) {
      if (std::ferror(file)) problems.push_back({path, IoError::FromErrno(errno)});
      break;
    }
    progress.SetValue(frames.RunningTotal());
    progress.LetPendingEventsRun();
  }
  // Must come before the report: a last frame without a closing FEND is handed over only here and
  // may itself be over-long.
  framer.Finish(frames);
  frames.ReportOverLongFrames(path, problems);
  progress.SetValue(frames.RunningTotal());
  return problems;
}

}  // namespace morvik
