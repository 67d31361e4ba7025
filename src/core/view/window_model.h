// The plain values the main window shows: every text, colour, list, chart and control state. The
// presenter (view/presenter.h) is the only code that writes them; the window renders them and
// morvik-batch prints them as the window state.
//
// The model is made of view structs, one per part of the window. Each carries a revision that the
// presenter stamps whenever it writes the struct, so that a window renders a part again only when
// its revision moved. Long lists (the logs, the catalogue, the alarms, the preview's fragments)
// are row sources (view/row_source.h): read in place, never copied.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "decoding/channel_table.h"
#include "downloads/check_lists.h"
#include "downloads/file_id.h"
#include "downloads/file_kind.h"
#include "limits/alarm_list.h"
#include "view/chart_model.h"
#include "view/preview_source.h"
#include "view/row_source.h"
#include "view/text_source.h"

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
// bound; dark enough to be read on the chosen box's light yellow.
inline constexpr Rgb kValueText{0, 0, 0};
inline constexpr Rgb kAmberValueText{150, 75, 0};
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
  friend bool operator==(const LoadProgress&, const LoadProgress&) = default;
};

// One row per channel: ChannelOption, NameLabel, ValueBox (text and background) and UnitLabel;
// and the channel chosen for the chart.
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
  int selectedChannel = 0;  // SelectedChannel
  std::uint64_t revision = 0;

  ChannelRows() {
    valueBoxColours.fill(kWindowBackground);
    valueTextColours.fill(kValueText);
    channelOptions[5] = true;  // the option the window opens with
  }
};

// The record the slider shows: RecordSlider, RecordCounter, RecordTimeLabel and TimeSpanLabel.
struct RecordView {
  RecordSlider slider;
  std::string counter;
  std::string timeLabel;
  std::string timeSpanLabel;
  // What the window writes beside RecordTimeLabel and TimeSpanLabel so that their times say their
  // zone ("UTC"); empty where the label shows no time or names its zone itself.
  std::string timeLabelZone;
  std::string timeSpanZone;
  // Who heard the record shown, for a record loaded from the archive ("heard by 3: DL1ABC,
  // OK2XYZ +0.8 s, SatNOGS +1 s"); empty otherwise.
  std::string heardBy;
  // The shown record was timed while the satellite was well below the station's horizon: "heard
  // at -12 deg: check the clock or the elements"; empty otherwise.
  std::string orbitFlag;
  std::uint64_t revision = 0;
};

// The chart of the chosen channel under its caption, and ChannelBarBox.
struct ChannelChartView {
  std::string caption;  // ChannelChartCaption
  bool barBox = true;
  ChartModel chart;
  std::uint64_t revision = 0;
};

// The signal strength tab: the chart, CompletePassBox, SignalBarBox and SignalOffset.
struct SignalView {
  ChartModel chart;
  bool completePassBox = true;
  bool barBox = true;
  int offset = 0;
  std::uint64_t revision = 0;
};

// The StatusLine, LoadProgress, the busy pointer and the snapshot button.
struct StatusView {
  std::string statusLine;
  LoadProgress loadProgress;
  bool busyPointer = false;
  bool snapshotButtonVisible = true;
  std::uint64_t revision = 0;
};

// What the window's title and "Open Recent" name.
struct RecordingsView {
  // The recording last loaded ("pass.kss", "3 files") or the capture file of the live link;
  // empty before.
  std::string current;
  // The files opened last, newest first.
  std::vector<std::string> recent;
  // How to begin, shown in the empty window; empty once a recording was loaded or a link
  // connected.
  std::string hint;
  std::uint64_t revision = 0;
};

// The telemetry dump tab: the dump and BadLinesLabel.
struct DumpView {
  const TextSource* rows = nullptr;
  std::string badLinesLabel;
  std::uint64_t revision = 0;
};

// The preview of the catalogue entry chosen last (a single click), as the state's "Preview" gives
// it; the file itself as its source hands it out.
struct PreviewView {
  std::string fileId;  // empty: no entry chosen
  PreviewKind kind = PreviewKind::kNone;
  std::string format;
  std::int64_t bytesPresent = 0;
  std::int64_t bytesMissing = 0;
  bool complete = false;
  // For a file ID announced more than once: "fragments of two files may be mixed (announced
  // twice: 768 pic.jpg / 400 boot.txt)"; empty otherwise.
  std::string mixedFiles;
  // The fragments of the chosen file, and copies of it to build a picture or a text from.
  const PreviewSource* source = nullptr;
  // What "Save as..." offers: the announced name made safe, or "<ID>.bin".
  std::string suggestedName;
  // Where reassembled files go: the pane's "Open folder".
  std::string filesFolder;
  std::uint64_t revision = 0;
};

// A FileCatalogue entry as the list shows it.
struct CatalogueRow {
  FileId id;
  std::string line;  // as CatalogueLine writes it: "0A1F | pic.jpg | 768"
};

// The images/files tab.
struct DownloadsView {
  // ImageIdBox, FragmentSizeBox, TotalSizeBox, Md5Box, FileNameBox: the latest header fragment.
  std::string imageIdBox;
  std::string fragmentSizeBox;
  std::string totalSizeBox;
  std::string md5Box;
  std::string fileNameBox;
  // FileCatalogue, and the row of the entry the preview shows (none while no entry is chosen or
  // the catalogue no longer lists it).
  const RowSource<CatalogueRow>* catalogue = nullptr;
  std::optional<std::int64_t> chosenRow;
  std::string currentFileId;
  std::string fragmentCountStore;
  // kPresentFragmentMark or "." per check number below kFirstUnnumberedFragment,
  // kUnnumberedFragmentsMark for all the others, then "|"
  std::string fragmentMap;
  // MissingFragments, read where the reassembly keeps them.
  const RowSource<std::string>* missingFragments = nullptr;
  std::string segmentCountLabel;
  std::string sizeCheckLabel;
  // The digest check of the file reassembled or previewed complete last: "MD5 OK", "MD5 WRONG:
  // ...".
  std::string digestLabel;
  // The file the entry opened last was reassembled into, with its folder.
  std::string reassembledFile;
  std::uint64_t revision = 0;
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
  // The link dropped or was refused and is not back yet (retrying, or connecting again): the
  // window shows its line in red. downSince is when it went down, "YYYY-MM-DD HH:MM:SS" UTC;
  // empty while the link is not down.
  bool down = false;
  std::string downSince;
  std::int64_t cutFrames = 0;  // frames longer than the frame buffer
  // Frames beyond the most a session keeps of one connection: in the capture file only.
  std::int64_t framesNotShown = 0;
  std::int64_t framesNotKept = 0;  // frames the capture file failed to keep
  // Why frames are not kept in the capture file; empty while they are. The window shows the line
  // in red while there is one, as while the link is down.
  std::string captureProblem;
  // What the bottom row says; empty while no link was connected.
  std::string statusLine;
  // The link the "Connect to TNC..." dialog offers first (conf.ini's LINK).
  std::string offeredUrl;
  std::uint64_t revision = 0;
  friend bool operator==(const LinkView&, const LinkView&) = default;
};

// The receiving station as the "Station..." dialog shows it, each value as text; empty where none
// is set.
struct StationView {
  std::string callsign;
  std::string latitude;
  std::string longitude;
  std::string altitude;
  std::string locator;  // the 6-character Maidenhead locator of the position
  std::string norad;
  std::string forwardUrl;
  std::uint64_t revision = 0;
  friend bool operator==(const StationView&, const StationView&) = default;
};

// Forwarding to the SatNOGS database.
struct ForwardingView {
  std::string url;            // conf.ini's FORWARD; empty: nothing is forwarded
  std::string station;        // the callsign frames are forwarded as
  bool active = false;        // the sender runs
  std::string notForwarding;  // why not, although a URL is set
  std::int64_t queued = 0;    // frames in the queue now
  std::int64_t sent = 0;
  std::int64_t dropped = 0;  // frames that will never be sent
  std::string lastError;     // of the latest attempt that failed or was refused
  std::string queueProblem;  // why the queue cannot be written
  bool paused = false;       // waiting to try the oldest frame again
  std::int64_t retryInSeconds = 0;
  std::string line;  // what the window shows beside the link's status
  std::uint64_t revision = 0;
  friend bool operator==(const ForwardingView&, const ForwardingView&) = default;
};

// Points pushed to InfluxDB: "Push to InfluxDB..." and the live push of "Push live frames".
struct InfluxView {
  std::string url;  // conf.ini's INFLUX, where the dialog pushed last; empty while none is set
  std::string database;
  // What the dialog of "Push to InfluxDB..." offers: INFLUX, or a server on this machine the
  // first time.
  std::string offeredUrl;
  std::string offeredDatabase;
  bool live = false;       // "Push live frames" ticked
  bool active = false;     // the live push runs
  std::string notPushing;  // why not, although ticked
  // The live push's points: waiting (those an earlier run left included), taken by the server
  // since it started, and those that will never be sent.
  std::int64_t queued = 0;
  std::int64_t sent = 0;
  std::int64_t dropped = 0;
  std::string lastError;     // of its latest attempt that failed or was refused
  std::string queueProblem;  // why the live push's queue cannot be written
  bool paused = false;       // the live push waits to try again
  std::int64_t retryInSeconds = 0;
  std::string line;  // what the window says of the live push; empty while it is not ticked
  std::uint64_t revision = 0;
  friend bool operator==(const InfluxView&, const InfluxView&) = default;
};

// A pass of the archive as its list shows it.
struct ArchivePassRow {
  std::int64_t startMilliseconds = 0;  // UTC, of its first frame
  std::int64_t endMilliseconds = 0;    // of its last
  std::int64_t frames = 0;
  std::int64_t records = 0;           // its telemetry frames
  std::vector<std::string> stations;  // that heard it, sorted
  // The satellite's highest elevation over the station in it, by the orbit's elements (degrees);
  // none without elements or a station position.
  std::optional<double> maxElevation;
  std::string startTime;  // "2026-03-14T10:21:07.137Z", as the state gives it
  std::string endTime;
  std::string start;     // "2026-03-14 10:21:07"
  std::string duration;  // "9 min 57 s"
  friend bool operator==(const ArchivePassRow&, const ArchivePassRow&) = default;
};

// The archive of every frame heard (ProgramFolder/archive.sqlite) and its passes.
struct ArchiveView {
  std::string path;
  std::int64_t frames = 0;
  std::int64_t receptions = 0;
  std::int64_t stations = 0;
  // The passes, newest first, once they were listed ("passes", the Archive window); numbered
  // from 1 as open-pass takes them.
  std::vector<ArchivePassRow> passes;
  bool passesListed = false;
  bool readOnly = false;  // another program writes it
  // Why it cannot be used, or what went wrong last (a full disk); empty while all is well.
  std::string problem;
  // What the Archive window says of it: "archive.sqlite: 1234 frames, 1500 receptions, 3
  // stations", with the problem or "only read: another program writes it".
  std::string line;
  std::uint64_t revision = 0;
  friend bool operator==(const ArchiveView&, const ArchiveView&) = default;
};

// The alarm list. "3 alarms: 1 red, 2 yellow" sums it up.
struct AlarmsView {
  const RowSource<Alarm>* rows = nullptr;
  // Counts the times the list was started over (a load, a reload of the limits); between two,
  // alarms are only added at its end and the episodes that reach the last record taken
  // (recordsTaken) may grow.
  std::uint64_t starts = 0;
  std::int64_t recordsTaken = 0;
  std::string summary;
  // What reading limits.ini last reported; empty when every line counted.
  std::string limitsReport;
  std::uint64_t revision = 0;
};

// A desktop notification, raised by the window once its revision moved: values turned red during a
// live pass.
struct NoticeView {
  std::string summary;  // "Red value: CPU temp"
  std::string body;     // a line per value
  std::uint64_t revision = 0;
};

// A pass of the satellite over the station, from where it rises over the horizon to where it sets.
struct PassAheadRow {
  std::string start;  // "2026-03-14T10:20:31Z"
  std::string highest;
  std::string end;
  double maxElevation = 0;  // degrees
  std::string line;         // as the window lists it: "2026-03-14 10:20 to 10:31 UTC, ..."
  friend bool operator==(const PassAheadRow&, const PassAheadRow&) = default;
};

// The satellite's orbit: the elements in use, how old they are at the records, the passes
// ahead. Beside the group "Satellite at QTH", whose channels 42 to 44 it computes.
struct OrbitView {
  std::string satellite;  // "MORVIK-1 (NORAD 99999)"; empty without elements in use
  std::int64_t catalogueNumber = 0;
  std::string epoch;  // "2026-03-11T08:50:10Z"; empty without elements in use
  // Days from the epoch to the time of the record farthest from it (negative before it); 0
  // without elements or records with times.
  double ageDays = 0;
  std::string ageWarning;  // more than kElementsAgeWarningDays; empty otherwise
  // What the window says of the orbit: the elements of the satellite, or what is missing for
  // the values of channels 42 to 44.
  std::string summary;
  bool computed = false;  // channels 42 to 44 are the orbit's values
  // The passes asked for last ("passes-ahead", the window every minute), and what the window
  // says above them.
  std::vector<PassAheadRow> passesAhead;
  std::string passesNote;
  std::uint64_t revision = 0;
};

struct WindowModel {
  ChannelRows channels;
  RecordView record;
  ChannelChartView channelChart;
  SignalView signal;
  StatusView status;
  RecordingsView recordings;
  const TextSource* beaconLog = nullptr;
  DumpView dump;
  DownloadsView downloads;
  LinkView link;
  StationView station;
  ForwardingView forwarding;
  InfluxView influx;
  ArchiveView archive;
  AlarmsView alarms;
  NoticeView notice;
  OrbitView orbit;
};

}  // namespace morvik
