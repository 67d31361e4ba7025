// The plain values the main window shows: every text, colour, list, chart and control state. The
// presenter (view/presenter.h) is the only code that writes them; the window renders them and
// morvik-batch prints them as the window state.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "decoding/channel_table.h"
#include "decoding/telemetry_dump.h"
#include "downloads/check_lists.h"
#include "downloads/file_catalogue.h"
#include "downloads/file_kind.h"
#include "downloads/received_file.h"
#include "limits/alarm_list.h"
#include "text/text_log.h"
#include "view/chart_model.h"

namespace morvik {

struct Rgb {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

inline constexpr Rgb kWindowBackground{240, 240, 240};
inline constexpr Rgb kChosenValueBox{255, 255, 192};
inline constexpr Rgb kOtherValueBox{255, 255, 255};
inline constexpr Rgb kCaptionGrey{128, 128, 128};
// The text of a ValueBox: black, amber beyond a yellow bound or after a change, red beyond a red
// bound.
inline constexpr Rgb kValueText{0, 0, 0};
inline constexpr Rgb kAmberValueText{176, 96, 0};
inline constexpr Rgb kRedValueText{204, 0, 0};

// Position with minimum 1; the position is always held within the slider's range.
class RecordSlider {
 public:
  static constexpr std::int64_t kMinimum = 1;

  std::int64_t Position() const { return position_; }
  std::int64_t Maximum() const { return maximum_; }
  bool Enabled() const { return enabled_; }

  void SetMaximum(std::int64_t maximum) {
    maximum_ = maximum;
    position_ = Held(position_);
  }
  void SetEnabled(bool enabled) { enabled_ = enabled; }

  // Moves to the position held within the range; true when the position changed.
  bool MoveTo(std::int64_t position) {
    const std::int64_t held = Held(position);
    const bool changed = held != position_;
    position_ = held;
    return changed;
  }

 private:
  std::int64_t Held(std::int64_t position) const {
    const std::int64_t upper = maximum_ > kMinimum ? maximum_ : kMinimum;
    return position < kMinimum ? kMinimum : (position > upper ? upper : position);
  }

  std::int64_t position_ = kMinimum;
  std::int64_t maximum_ = 0;
  bool enabled_ = false;
};

inline constexpr int kSignalOffsetMinimum = 0;
inline constexpr int kSignalOffsetMaximum = 100;

struct LoadProgress {
  bool visible = false;
  std::int64_t maximum = 0;
  std::int64_t value = 0;
};

// One row per channel: ChannelOption, NameLabel, ValueBox (text and background) and UnitLabel.
struct ChannelRows {
  std::array<std::string, kChannelCount> nameLabels;
  std::array<std::string, kChannelCount> unitLabels;
  std::array<std::string, kChannelCount> valueBoxes;
  std::array<Rgb, kChannelCount> valueBoxColours;
  // The value shown against the channel's limits: its text colour, and the tooltip that says
  // which bound it crossed (empty inside the limits).
  std::array<Rgb, kChannelCount> valueTextColours;
  std::array<std::string, kChannelCount> valueTips;
  std::array<bool, kChannelCount> channelOptions{};

  ChannelRows() {
    valueBoxColours.fill(kWindowBackground);
    valueTextColours.fill(kValueText);
    channelOptions[5] = true;  // the option the window opens with
  }
};

// The preview of the catalogue entry chosen last (a single click), as the state's "Preview" gives
// it. The window shows the file as the preview keeps it, never a copy.
struct PreviewView {
  std::string fileId;  // empty: no entry chosen
  PreviewKind kind = PreviewKind::kNone;
  std::string format;
  std::int64_t bytesPresent = 0;
  std::int64_t bytesMissing = 0;
  bool complete = false;
  const ReceivedFile* file = nullptr;  // none while no entry is chosen
  // Counts the changes of the file shown, so that the pane is built again only when it changed.
  std::uint64_t changes = 0;
  // Where reassembled files go: the pane's "Open folder".
  std::string filesFolder;
};

// The images/files tab.
struct DownloadsView {
  // ImageIdBox, FragmentSizeBox, TotalSizeBox, Md5Box, FileNameBox: the latest header fragment.
  std::string imageIdBox;
  std::string fragmentSizeBox;
  std::string totalSizeBox;
  std::string md5Box;
  std::string fileNameBox;
  // FileCatalogue as the fragment intake keeps it, each entry listed as CatalogueLine writes it;
  // catalogueChanges counts the changes shown, so that the list is drawn again only when it
  // changed. A year of announcements is never copied to be shown.
  const FileCatalogue* fileCatalogue = nullptr;
  std::uint64_t catalogueChanges = 0;
  std::string currentFileId;
  std::string fragmentCountStore;
  // kPresentFragmentMark or "." per check number below kFirstUnnumberedFragment,
  // kUnnumberedFragmentsMark for all the others, then "|"
  std::string fragmentMap;
  MissingFragments missingFragments;
  std::string segmentCountLabel;
  std::string sizeCheckLabel;
  // The file the entry opened last was reassembled into, with its folder.
  std::string reassembledFile;
  PreviewView preview;
};

inline constexpr char kPresentFragmentMark = '\xDB';  // the full block of code page 437
// Stands in the map for every check number from kFirstUnnumberedFragment on, none of which can
// arrive.
inline constexpr char kUnnumberedFragmentsMark = '+';

// The live link on the bottom row.
enum class LinkPhase { kDisconnected, kConnecting, kConnected, kRetrying };

struct LinkView {
  std::string url;  // the link connected last; empty before the first
  LinkPhase phase = LinkPhase::kDisconnected;
  std::int64_t framesTaken = 0;  // of the connection, over all its reconnects
  std::int64_t reconnects = 0;
  std::string captureFile;
  std::string lastFrameTime;
  std::int64_t retryInSeconds = 0;  // kRetrying
  std::string reason;               // kRetrying: why the last attempt failed or the link dropped
  std::int64_t cutFrames = 0;       // frames longer than the frame buffer
  std::string captureProblem;       // why frames are not kept in the capture file
  // What the bottom row says; empty while no link was connected.
  std::string statusLine;
  // The link the "Connect to TNC..." dialog offers first (conf.ini's LINK).
  std::string offeredUrl;
};

// The alarm list as the session keeps it; changes counts its changes, so that the list is drawn
// again only when it changed. "3 alarms: 1 red, 2 yellow" sums it up.
struct AlarmsView {
  const AlarmList* list = nullptr;
  std::uint64_t changes = 0;
  std::string summary;
  // What reading limits.ini last reported; empty when every line counted.
  std::string limitsReport;
};

struct WindowModel {
  ChannelRows channels;
  int selectedChannel = 0;
  std::string channelChartCaption;
  std::string recordTimeLabel;
  std::string timeSpanLabel;
  std::string recordCounter;
  std::string statusLine;
  std::string badLinesLabel;
  RecordSlider recordSlider;
  LoadProgress loadProgress;
  bool busyPointer = false;
  bool snapshotButtonVisible = true;
  // What the window's title names: the recording last loaded ("pass.kss", "3 files") or the
  // capture file of the live link; empty before.
  std::string recording;
  // The files opened last, newest first, for the File menu.
  std::vector<std::string> recentFiles;

  // The beacon log and the telemetry dump as the decoder keeps them: the window shows the lines it
  // needs, never a copy of a text that may be hundreds of megabytes long.
  const TextLog* beaconLog = nullptr;
  const TelemetryDump* telemetryDump = nullptr;

  DownloadsView downloads;
  LinkView link;
  AlarmsView alarms;

  ChartModel channelChart;
  ChartModel signalChart;
  bool channelBarBox = true;
  bool completePassBox = true;
  bool signalBarBox = true;
  int signalOffset = 0;
};

}  // namespace morvik
