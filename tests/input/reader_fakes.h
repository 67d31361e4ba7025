// A frame sink and a work progress that record what a reader hands them, for driving the readers
// without a session.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "input/frame_sink.h"
#include "seams/work_progress.h"
#include "support/frame_builder.h"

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

// A path a reader cannot read, and the error number it gives.
struct UnreadableCase {
  const char* name;
  const char* file;  // in the input folder; "." is the folder itself
  int number;
};

}  // namespace morvik::testing
