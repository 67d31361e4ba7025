// Any bytes at the day's capture name, as connecting finds them: opening and appending a frame
// never cut a file that does not begin as a capture, cut at most a torn tail, and leave a capture
// that ends with the whole frame appended, which opens again as it is.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "decoding/timestamp_frame.h"
#include "fuzz_session.h"
#include "input/kiss_framer.h"
#include "link/capture_file.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

class KeptFrames final : public morvik::KissFrameSink {
 public:
  void TakeFrame(std::span<const std::uint8_t> kept, std::size_t) override {
    frames.emplace_back(kept.begin(), kept.end());
  }
  std::vector<Bytes> frames;
};

std::vector<Bytes> FramesOf(const std::string& content) {
  morvik::KissFramer framer;
  KeptFrames kept;
  framer.Feed(std::span(reinterpret_cast<const std::uint8_t*>(content.data()), content.size()),
              kept);
  framer.Finish(kept);
  return std::move(kept.frames);
}

// Whether the bytes begin as this program's capture does: FENDs, then a timestamp frame.
bool BeginsAsACapture(const std::string& content) {
  const std::size_t command = content.find_first_not_of('\xC0');
  return command != 0 && (command == std::string::npos || content[command] == '\x09');
}

void Check(bool holds) {
  if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace morvik;
  const std::string folder = fuzzing::Workspace().File("captures");
  std::filesystem::remove_all(folder);
  std::filesystem::create_directory(folder);
  const std::string day = folder + "/2026-12-14.kss";
  const std::string input(reinterpret_cast<const char*>(data), size);
  testing::WriteFile(day, input);

  const TimestampText time("2026-12-14 10:00:00");
  const TimestampFrame stamp(time);
  const Bytes frame{0x00, 0xC0, 0xDB, 0x41};
  DaysCapture days = OpenDaysCapture(day);
  Check(days.file.has_value());
  Check(!days.file->Append(time, frame));
  days.file.reset();

  std::vector<std::uint8_t> appended;
  AppendKissFrame(stamp.Bytes(), appended);
  AppendKissFrame(frame, appended);
  const std::string pair(appended.begin(), appended.end());
  const std::string after = testing::ReadFile(days.path);
  if (days.path != day) {
    // Passed over: left exactly as it was, and the frame is alone in a new file.
    Check(days.passedOver.has_value());
    Check(testing::ReadFile(day) == input);
    Check(after == pair);
  } else {
    // Only a capture is written to.
    Check(input.empty() || BeginsAsACapture(input));
    Check(after.size() >= pair.size() && after.ends_with(pair));
    const std::string kept = after.substr(0, after.size() - pair.size());
    Check(input.starts_with(kept));
    if (kept != input) Check(BeginsAsACapture(input));
    // Nothing torn before the frame: it reads as the frames of what was kept and then itself.
    Check(kept.empty() || kept.back() == '\xC0');
    std::vector<Bytes> expected = FramesOf(kept);
    expected.emplace_back(stamp.Bytes().begin(), stamp.Bytes().end());
    expected.push_back(frame);
    Check(FramesOf(after) == expected);
  }
  // What was left is a capture that opens again unchanged.
  Check(std::holds_alternative<CaptureFile>(CaptureFile::Open(days.path)));
  Check(testing::ReadFile(days.path) == after);
  return 0;
}
