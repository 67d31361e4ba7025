#include "input/kiss_file_reader.h"

#include <cstdio>
#include <filesystem>
#include <memory>

#include "input/kiss_framer.h"

namespace morvik {

namespace {

constexpr std::size_t kReadBlock = 1 << 18;

class KissFileFrames final : public KissFrameSink {
 public:
  KissFileFrames(const std::string& path, FrameSink& sink, ReadProblems& problems)
      : path_(path), sink_(sink), problems_(problems) {}

  void TakeFrame(std::span<const std::uint8_t> kept, std::size_t fullLength) override {
    runningTotal_ += static_cast<std::int64_t>(kept.size());
    if (fullLength > kept.size()) {
      problems_.push_back(
          {path_,
           IoError{EMSGSIZE, "a frame of " + std::to_string(fullLength) + " bytes is longer than " +
                                 std::to_string(kFrameBufferSize) + " bytes; only its first " +
                                 std::to_string(kFrameBufferSize) + " bytes were kept"}});
    }
    sink_.TakeFrame({FrameOrigin::kKiss, kept, {}, false});
  }

  // The bytes of the frames taken so far, what the progress shows.
  std::int64_t RunningTotal() const { return runningTotal_; }

 private:
  const std::string& path_;
  FrameSink& sink_;
  ReadProblems& problems_;
  std::int64_t runningTotal_ = 0;
};

}  // namespace

ReadProblems ReadKissFile(const std::string& path, FrameSink& sink, WorkProgress& progress) {
  ReadProblems problems;
  errno = 0;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    problems.push_back({path, IoError::FromErrno(errno)});
    return problems;
  }
  std::error_code ec;
  const auto length = std::filesystem::file_size(path, ec);
  progress.SetMaximum(ec ? 0 : static_cast<std::int64_t>(length));
  progress.SetValue(0);

  KissFramer framer;
  KissFileFrames frames(path, sink, problems);
  const auto block = std::make_unique_for_overwrite<std::uint8_t[]>(kReadBlock);
  for (;;) {
    errno = 0;
    const std::size_t got = std::fread(block.get(), 1, kReadBlock, file);
    framer.Feed(std::span(block.get(), got), frames);
    if (got < kReadBlock) {
      if (std::ferror(file)) problems.push_back({path, IoError::FromErrno(errno)});
      break;
    }
    progress.SetValue(frames.RunningTotal());
    progress.LetPendingEventsRun();
  }
  framer.Finish(frames);
  progress.SetValue(frames.RunningTotal());
  std::fclose(file);
  return problems;
}

}  // namespace morvik
