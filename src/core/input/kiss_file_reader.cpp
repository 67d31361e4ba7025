#include "input/kiss_file_reader.h"

#include <cstdio>
#include <filesystem>
#include <vector>

#include "downloads/catalogue_file.h"
#include "input/kiss_framer.h"
#include "input/open_error.h"
#include "io/io_error.h"
#include "view/channel_chart.h"
#include "view/record_view.h"

namespace morvik {

namespace {

constexpr std::size_t kReadChunk = 1 << 18;

// Takes each frame into the frame state and hands the satellite's frames to the decoder.
class KissFrameIntake final : public KissFrameSink {
 public:
  KissFrameIntake(const std::string& path, SessionState& state, const Seams& seams)
      : path_(path), state_(state), seams_(seams) {}

  void TakeFrame(std::span<const std::uint8_t> kept, std::size_t fullLength) override {
    FrameState& frame = state_.frame;
    for (std::size_t i = 0; i < kept.size(); ++i) {
      frame.frameBuffer[static_cast<int>(i) + 1] = kept[i];
    }
    frame.frameLength = static_cast<int>(kept.size());
    BuildFrameHexText(frame);
    runningTotal_ += frame.frameLength;
    state_.window.loadProgress.value = runningTotal_;
    if (fullLength > kept.size()) {
      ShowOpenError(
          seams_, path_,
          IoError{EMSGSIZE, "a frame of " + std::to_string(fullLength) + " bytes is longer than " +
                                std::to_string(kFrameBufferSize) + " bytes; only its first " +
                                std::to_string(kFrameBufferSize) + " bytes were kept"});
    }
    if (frame.frameBuffer[1] == kTimestampCommand) {
      frame.currentTimestamp.Assign(
          frame.frameBuffer.Chars(2, frame.frameLength).substr(0, kTimestampLength));
      return;
    }
    if (SourceCallsign(frame.frameBuffer).find(kSatelliteCallsign) != std::string::npos) {
      state_.decoder.DecodeFrame(frame, state_.records, state_.window, state_.fragments);
    }
  }

 private:
  const std::string& path_;
  SessionState& state_;
  const Seams& seams_;
  std::int64_t runningTotal_ = 0;
};

// Walks the file; a failure to open or read it gives one box and ends the walk.
void WalkFile(const std::string& path, SessionState& state, const Seams& seams) {
  errno = 0;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    ShowOpenError(seams, path, IoError::FromErrno(errno));
    return;
  }
  std::error_code ec;
  const auto length = std::filesystem::file_size(path, ec);
  state.window.loadProgress.maximum = ec ? 0 : static_cast<std::int64_t>(length);
  state.window.loadProgress.value = 0;  // the running total of this file

  KissFramer framer;
  KissFrameIntake intake(path, state, seams);
  std::vector<std::uint8_t> chunk(kReadChunk);
  for (;;) {
    errno = 0;
    const std::size_t got = std::fread(chunk.data(), 1, chunk.size(), file);
    framer.Feed(std::span(chunk.data(), got), intake);
    if (got < chunk.size()) {
      if (std::ferror(file)) ShowOpenError(seams, path, IoError::FromErrno(errno));
      break;
    }
    seams.events.LetPendingEventsRun();
  }
  framer.Finish(intake);
  std::fclose(file);
}

}  // namespace

std::string SourceCallsign(const FrameBuffer& buffer) {
  std::string callsign;
  for (int i = 9; i <= 14; ++i) {
    const int byte = buffer[i];
    int half = byte / 2;
    if (byte % 2 == 1 && half % 2 == 1) ++half;  // x.5 rounds to the even neighbour
    callsign += static_cast<char>(half);
  }
  const std::size_t first = callsign.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return callsign.substr(first, callsign.find_last_not_of(' ') - first + 1);
}

void ReadKissFile(const std::string& path, SessionState& state, const Seams& seams) {
  WindowModel& window = state.window;
  window.busyPointer = true;
  window.loadProgress.visible = true;
  WalkFile(path, state, seams);

  if (const auto error =
          WriteCatalogueFile(state.fragments.fileCatalogue, state.paths.FilesTxt())) {
    ShowOpenError(seams, path,
                  IoError{error->number, state.paths.FilesTxt() + ": " + error->description});
  }
  window.recordSlider.SetEnabled(true);
  window.busyPointer = false;
  window.loadProgress.visible = false;
  window.recordCounter =
      RecordCounterText(window.recordSlider.Position(), state.records.RecordCount());
  window.recordSlider.SetMaximum(state.records.RecordCount());
  SetChannelOption(kDefaultChartChannel, state.records, window);
  DrawChannelChart(kDefaultChartChannel, state.records, window.channelBarBox, window.channelChart);
  RecordSliderChanged(state.records, state.numberFormat, window);
}

}  // namespace morvik
