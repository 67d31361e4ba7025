// A frame sink and a work progress that record what a reader hands them, for driving the readers
// without a session.
#pragma once

#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "input/frame_sink.h"
#include "io/input_file.h"
#include "io/io_error.h"
#include "seams/work_progress.h"
#include "support/frame_builder.h"
#include "support/test_session.h"

namespace morvik::testing {

// A received frame with its bytes and time copied: the reader's own are valid only during the call.
struct RecordedFrame {
  FrameOrigin origin = FrameOrigin::kKiss;
  Bytes bytes;
  std::string timestamp;
  bool rejected = false;
  friend bool operator==(const RecordedFrame&, const RecordedFrame&) = default;
  friend std::ostream& operator<<(std::ostream& out, const RecordedFrame& frame) {
    return out << (frame.origin == FrameOrigin::kKiss ? "kiss" : "satnogs") << " \""
               << frame.timestamp << "\" " << HexText(frame.bytes)
               << (frame.rejected ? " rejected" : "");
  }
};

class RecordingSink final : public FrameSink {
 public:
  void TakeFrame(const ReceivedFrame& frame) override {
    frames.push_back({frame.origin, Bytes(frame.bytes.begin(), frame.bytes.end()),
                      std::string(frame.timestamp), frame.rejected});
  }
  std::vector<RecordedFrame> frames;
};

// Notes every value set, and at every pump how many frames the sink had taken by then.
class RecordingProgress final : public WorkProgress {
 public:
  explicit RecordingProgress(const RecordingSink& sink) : sink_(sink) {}

  void SetVisible(bool shown) override { visible.push_back(shown); }
  void SetMaximum(std::int64_t value) override { maximum.push_back(value); }
  void SetValue(std::int64_t value) override { values.push_back(value); }
  void LetPendingEventsRun() override {
    framesAtPump.push_back(sink_.frames.size());
    valueAtPump.push_back(values.empty() ? -1 : values.back());
  }

  std::vector<bool> visible;
  std::vector<std::int64_t> maximum;
  std::vector<std::int64_t> values;
  std::vector<std::size_t> framesAtPump;
  std::vector<std::int64_t> valueAtPump;

 private:
  const RecordingSink& sink_;
};

// A path a reader cannot read, and the error it gives.
struct UnreadableCase {
  const char* name;
  // In the input folder ("." is the folder itself, "fifo" a FIFO made there), or a path from "/".
  const char* file;
  int number;
  const char* description = nullptr;  // the system's message for number unless given

  std::string PathIn(const TempDir& inputs) const {
    const std::string name(file);
    if (name == ".") return inputs.Path();
    if (name.front() == '/') return name;
    const std::string path = inputs.File(name);
    if (name == "fifo") ::mkfifo(path.c_str(), 0600);
    return path;
  }
  IoError Error() const {
    return IoError{number, description != nullptr ? description : std::strerror(number)};
  }
};

// A missing file, and every kind of path that is not a regular file: none may block or feed a
// reader without end.
inline std::vector<UnreadableCase> UnreadableCases(const char* missing) {
  const char* notRegular = kNotRegularFile.data();
  return {{"Missing", missing, ENOENT},
          {"Folder", ".", EINVAL, notRegular},
          {"Fifo", "fifo", EINVAL, notRegular},
          {"EndlessDevice", "/dev/zero", EINVAL, notRegular},
          {"EmptyDevice", "/dev/null", EINVAL, notRegular}};
}

}  // namespace morvik::testing
