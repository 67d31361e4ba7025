#include "view/presenter.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "text/maidenhead.h"
#include "text/time_text.h"
#include "view/alarm_lines.h"
#include "view/archive_lines.h"
#include "view/channel_chart.h"
#include "view/downloads_view.h"
#include "view/forwarding_line.h"
#include "view/influx_line.h"
#include "view/orbit_channels.h"
#include "view/record_view.h"
#include "view/red_notice.h"
#include "view/signal_chart.h"

namespace morvik {

namespace {

constexpr int kValueBoxesEmptiedByKissLoad = 34;  // ValueBoxes 0 to 33
constexpr std::string_view kEmptyWindowHint =
    "Open a recording (Ctrl+O) or connect to a TNC (Ctrl+K)";

// A part of the window model as the presenter writes it: with a new revision.
template <typename Part>
Part& Edit(Part& part) {
  // The revision rises when the reference is handed out, whether or not anything is written
  // through it. Methods that may be called without a change therefore compare first. One command
  // can raise the same part's revision more than once.
  ++part.revision;
  return part;
}

// Puts shown in place of part with a new revision, unless it shows the same (the parts the
// window is sent many times a second change only when something in them did); whether it did.
template <typename Part>
bool Replace(Part& part, Part shown) {
  shown.revision = part.revision;
  if (shown == part) return false;
  part = std::move(shown);
  ++part.revision;
  return true;
}

}  // namespace

Presenter::Presenter(const FrameDecoder& decoder, const FragmentIntake& fragments,
                     const Reassembly& reassembly, const LimitsTable& limits,
                     const AlarmList& alarms, const FilePreview& preview, NumberFormat format,
                     const OrbitTrack& track, const SatelliteElements& elements)
    : limits_(limits),
      format_(format),
      track_(track),
      elements_(elements),
      beaconRows_(decoder.BeaconLog()),
      dumpRows_(decoder.Dump()),
      catalogueRows_(fragments.Catalogue()),
      missingRows_(reassembly.Missing()),
      alarmRows_(alarms),
      previewSource_(preview) {
  window_.beaconLog = &beaconRows_;
  window_.dump.rows = &dumpRows_;
  window_.downloads.catalogue = &catalogueRows_;
  window_.downloads.missingFragments = &missingRows_;
  window_.downloads.preview.source = &previewSource_;
  window_.alarms.rows = &alarmRows_;
  ShowAlarms(alarms, AlarmChange::kStartedOver);
  ShowOrbitElements();
}

// Works on the record at the slider's position and on the chart as drawn, so callers first run
// RecordSliderChanged and draw the chart.
void Presenter::MarkLimits(const RecordStore& records) {
  MarkRecordValues(window_.record.slider.Position(), records, limits_, format_,
                   Edit(window_.channels));
  MarkChart();
}

void Presenter::MarkChart() {
  // The orbit's illumination has no limits: its chart keeps none of the channel charted before.
  if (ChannelCharted(window_.channels.selectedChannel, &track_))
    MarkChartLimits(limits_[window_.channels.selectedChannel], Edit(window_.channelChart).chart);
}

void Presenter::ShowLimits(const RecordStore& records, std::string report) {
  Edit(window_.alarms).limitsReport = std::move(report);
  // Before the first load the boxes show no values to mark.
  if (window_.record.slider.Enabled()) {
    MarkRecordValues(window_.record.slider.Position(), records, limits_, format_,
                     Edit(window_.channels));
  }
  const int channel = window_.channels.selectedChannel;
  if (channel >= kRecordValueCount) return;
  ChannelChartView& chart = Edit(window_.channelChart);
  // The rows were marked by the limits before: they are drawn and marked anew.
  if (!chart.chart.rows.empty())
    DrawChannelChart(channel, records, chart.barBox, chart.chart, &track_);
  MarkChart();
}

void Presenter::ShowAlarms(const AlarmList& alarms, AlarmChange change) {
  AlarmsView& view = Edit(window_.alarms);
  if (change == AlarmChange::kStartedOver) ++view.starts;
  view.recordsTaken = alarms.RecordsTaken();
  view.summary = AlarmSummary(alarms, limits_);
  alarmRows_.Stamp();
}

void Presenter::ShowRedValues(const std::vector<RedArrival>& arrivals, const RecordStore& records) {
  NoticeView& notice = Edit(window_.notice);
  notice.summary = RedValuesSummary(arrivals);
  notice.body = RedValuesBody(arrivals, records, format_);
}

void Presenter::ShowStartUp(const Settings& settings) {
  InitChannelLabels(Edit(window_.channels));
  Edit(window_.status).snapshotButtonVisible = settings.snapshotButtonVisible;
  RecordingsView& recordings = Edit(window_.recordings);
  recordings.recent = settings.recentFiles;
  recordings.hint = std::string(kEmptyWindowHint);
}

void Presenter::StartKissLoad() {
  ChannelRows& rows = Edit(window_.channels);
  InitChannelLabels(rows);
  // Text, colour and tooltip are reset together, so no mark of the old values stays on an empty
  // box.
  for (int i = 0; i < kValueBoxesEmptiedByKissLoad; ++i) {
    rows.valueBoxes[i].clear();
    rows.valueTextColours[i] = kValueText;
    rows.valueTips[i].clear();
  }
  ShowLogs();
}

void Presenter::StartSatnogsLoad() {
  Edit(window_.dump).badLinesLabel.clear();
  ShowLogs();
}

void Presenter::ShowLogs() {
  beaconRows_.Stamp();
  dumpRows_.Stamp();
}

void Presenter::SetBusy(bool busy) {
  // Unlike most writers here, this and the progress setters leave the revision alone when the
  // value is already shown, so repeated calls cost the window nothing.
  if (window_.status.busyPointer != busy) Edit(window_.status).busyPointer = busy;
}

void Presenter::SetProgressVisible(bool visible) {
  if (window_.status.loadProgress.visible != visible)
    Edit(window_.status).loadProgress.visible = visible;
}

void Presenter::SetProgressMaximum(std::int64_t maximum) {
  if (window_.status.loadProgress.maximum != maximum)
    Edit(window_.status).loadProgress.maximum = maximum;
}

void Presenter::SetProgressValue(std::int64_t value) {
  if (window_.status.loadProgress.value != value) Edit(window_.status).loadProgress.value = value;
}

void Presenter::ShowDecodedFrames(const DecodedFrames& frames, const FragmentIntake& intake) {
  if (frames.firstRecordCount > 0) {
    RecordView& record = Edit(window_.record);
    // Frame by frame the slider's maximum rose one record at a time: the position is held as the
    // first of those maxima held it.
    record.slider.SetMaximum(frames.firstRecordCount);
    // Take a slider left at 500 and a batch that brings records 1 to 300 of a new store. The first
    // call holds the position at 1 and this one leaves it there; this call alone would hold it at
    // 300.
    record.slider.SetMaximum(frames.lastRecordCount);
    record.counter = IntegerText(frames.lastRecordCount);
  }
  if (frames.announcements) ShowAnnouncements(intake);
  ShowLogs();
}

void Presenter::ShowAnnouncements(const FragmentIntake& intake) {
  ShowAnnouncement(intake, Edit(window_.downloads));
  catalogueRows_.Stamp();
  // Comes after the catalogue has changed, because the chosen entry may now stand in another row.
  FindChosenRow(intake);
}

// The choice is kept as a file ID and its row is looked up again each time. The row is nullopt
// when the ID text cannot be parsed or the catalogue has no such entry. preview.fileId must be up
// to date before the call.
void Presenter::FindChosenRow(const FragmentIntake& intake) {
  std::optional<std::int64_t> row;
  if (const auto id = ParseFileId(window_.downloads.preview.fileId)) {
    if (const auto index = intake.Catalogue().IndexOf(*id)) row = static_cast<std::int64_t>(*index);
  }
  if (row != window_.downloads.chosenRow) Edit(window_.downloads).chosenRow = row;
}

void Presenter::ShowLiveFrames(const DecodedFrames& frames, const FragmentIntake& intake,
                               const RecordStore& records) {
  if (frames.firstRecordCount > 0) {
    RecordView& record = Edit(window_.record);
    RecordSlider& slider = record.slider;
    const bool following = slider.Position() >= slider.Maximum();
    slider.SetMaximum(records.RecordCount());
    slider.SetEnabled(true);
    if (following) slider.MoveTo(records.RecordCount());
    ShowSliderRecord(records);
    // The chart holds the records before this batch when it followed the link so far: only the
    // new rows are added, which keeps a year of records cheap to follow.
    ChannelChartView& chart = Edit(window_.channelChart);
    if (static_cast<std::int64_t>(chart.chart.rows.size()) == frames.firstRecordCount - 1)
      ExtendChannelChart(window_.channels.selectedChannel, records, chart.chart, &track_);
    else
      DrawChannelChart(window_.channels.selectedChannel, records, chart.barBox, chart.chart,
                       &track_);
    MarkLimits(records);
    ShowOrbitElements();
  }
  if (frames.announcements) ShowAnnouncements(intake);
  ShowLogs();
}

void Presenter::ShowLink(LinkView link) {
  link.offeredUrl = window_.link.offeredUrl;
  link.statusLine = LinkStatusText(link);
  Replace(window_.link, std::move(link));
}

void Presenter::OfferLink(std::string url) {
  Edit(window_.link).offeredUrl = std::move(url);
}

void Presenter::ShowStation(const Station& station) {
  StationView& view = Edit(window_.station);
  view.callsign = station.callsign;
  const auto text = [](const std::optional<double>& value) {
    return value ? PositionText(*value) : std::string();
  };
  view.latitude = text(station.latitude);
  view.longitude = text(station.longitude);
  view.altitude = text(station.altitude);
  view.locator = station.latitude && station.longitude
                     ? LocatorOf(*station.latitude, *station.longitude)
                     : std::string();
  view.norad = station.norad ? std::to_string(*station.norad) : std::string();
  view.forwardUrl = station.forwardUrl;
}

void Presenter::SetProvenance(const RecordProvenance* provenance) {
  provenance_ = provenance;
}

void Presenter::ShowProvenance(const RecordStore& records, RecordView& record) {
  record.heardBy = provenance_ != nullptr && records.RecordCount() > 0
                       ? provenance_->HeardByLine(record.slider.Position())
                       : std::string();
}

void Presenter::ShowHeardBy(const RecordStore& records) {
  if (!window_.record.slider.Enabled()) return;
  std::string heardBy = provenance_ != nullptr && records.RecordCount() > 0
                            ? provenance_->HeardByLine(window_.record.slider.Position())
                            : std::string();
  if (heardBy != window_.record.heardBy) Edit(window_.record).heardBy = std::move(heardBy);
}

void Presenter::ShowArchive(ArchiveView archive) {
  for (ArchivePassRow& pass : archive.passes) {
    pass.start = PassStartText(pass.startMilliseconds);
    pass.duration = PassDurationText(pass.endMilliseconds - pass.startMilliseconds);
  }
  archive.line = ArchiveLineText(archive);
  Replace(window_.archive, std::move(archive));
}

void Presenter::ShowForwarding(ForwardingView forwarding) {
  forwarding.line = ForwardingLineText(forwarding);
  Replace(window_.forwarding, std::move(forwarding));
}

void Presenter::ShowInflux(InfluxView influx) {
  influx.line = InfluxLineText(influx);
  const bool said =
      !influx.line.empty() && (InfluxLinePhase(influx) != InfluxLinePhase(window_.influx) ||
                               influx.dropped > window_.influx.dropped);
  const std::string line = influx.line;
  if (Replace(window_.influx, std::move(influx)) && said) ShowStatus(line);
}

void Presenter::ShowBadLines(std::int64_t rejected, std::int64_t total) {
  Edit(window_.dump).badLinesLabel = BadLinesText(rejected, total);
}

void Presenter::EndKissFile(const RecordStore& records) {
  RecordView& record = Edit(window_.record);
  record.slider.SetEnabled(true);
  StatusView& status = Edit(window_.status);
  status.busyPointer = false;
  status.loadProgress.visible = false;
  record.counter = RecordCounterText(record.slider.Position(), records.RecordCount());
  record.slider.SetMaximum(records.RecordCount());
  ChannelRows& rows = Edit(window_.channels);
  ChannelChartView& chart = Edit(window_.channelChart);
  // Channel 22 is charted whether it was chosen just now or was chosen before; a choice made just
  // now has drawn that very chart already.
  if (!SetChannelOption(kDefaultChartChannel, records, rows, chart, &track_))
    DrawChannelChart(kDefaultChartChannel, records, chart.barBox, chart.chart, &track_);
  ShowSliderRecord(records);
  MarkLimits(records);
  ShowOrbitElements();
  ShowLogs();
}

void Presenter::EndSatnogsFile(const RecordStore& records) {
  StatusView& status = Edit(window_.status);
  status.loadProgress.value = 0;
  status.busyPointer = false;
  RecordView& record = Edit(window_.record);
  // Records read from SatNOGS exports can be browsed like those of a KISS file.
  record.slider.SetEnabled(true);
  morvik::ClickChannelOption(kDefaultChartChannel, records, Edit(window_.channels),
                             Edit(window_.channelChart), &track_);
  ShowSliderRecord(records);
  MarkLimits(records);
  ShowOrbitElements();
  ShowLogs();
}

void Presenter::ShowEntryAnnouncement(const FragmentIntake& intake, FileId id) {
  // An ID without a known header fragment leaves the boxes and their revision as they are.
  if (const Announcement* announced = intake.AnnouncementOf(id))
    ShowAnnouncedFile(*announced, Edit(window_.downloads));
}

void Presenter::ShowDigestCheck(const DigestCheck& check) {
  Edit(window_.downloads).digestLabel = DigestCheckText(check);
}

void Presenter::ShowDownloads(const FragmentIntake& intake, const Reassembly& reassembly) {
  ShowAnnouncements(intake);
  ShowReassembly(reassembly, Edit(window_.downloads));
  missingRows_.Stamp();
}

void Presenter::ShowPreview(const FilePreview& preview, const FragmentIntake& intake,
                            std::string filesFolder) {
  // The namespace is needed: inside the class the plain name finds the member and hides the free
  // function. This call also writes the file ID that FindChosenRow reads below.
  morvik::ShowPreview(preview, intake.Catalogue(), std::move(filesFolder),
                      Edit(window_.downloads.preview));
  previewSource_.Stamp();
  FindChosenRow(intake);
}

void Presenter::ShowSliderRecord(const RecordStore& records) {
  ChannelRows& rows = Edit(window_.channels);
  RecordView& record = Edit(window_.record);
  RecordSliderChanged(records, format_, rows, record);
  ShowOrbitOfRecord(record.slider.Position(), track_, format_, rows, record);
  ShowProvenance(records, record);
}

void Presenter::ShowOrbitElements() {
  OrbitView orbit = window_.orbit;
  const ElementsInUse* inUse = elements_.InUse();
  orbit.computed = track_.Active();
  orbit.satellite = inUse != nullptr ? SatelliteLabel(inUse->elements) : std::string();
  orbit.catalogueNumber = inUse != nullptr ? inUse->elements.catalogueNumber : 0;
  orbit.epoch = inUse != nullptr ? IsoDateTimeText(inUse->elements.epoch) : std::string();
  orbit.ageDays = 0;
  orbit.ageWarning.clear();
  if (inUse == nullptr) {
    orbit.summary = elements_.AnyKept() ? "tle.txt: " + elements_.NotUsed()
                                        : std::string(
                                              "no orbit elements (File, \"Set orbit "
                                              "elements (TLE)...\")");
  } else {
    const double epoch = inUse->elements.epoch;
    orbit.summary = orbit.satellite + ", elements of " + UtcDateTimeText(epoch);
    if (const auto earliest = track_.EarliestTime()) {
      const double latest = *track_.LatestTime();
      const double farthest =
          std::abs(*earliest - epoch) > std::abs(latest - epoch) ? *earliest : latest;
      orbit.ageDays = ElementsAgeDays(inUse->elements, farthest);
      if (std::abs(orbit.ageDays) > kElementsAgeWarningDays) {
        orbit.ageWarning = "the records are " + format_.Fixed2(std::abs(orbit.ageDays)) + " days " +
                           (orbit.ageDays > 0 ? "after" : "before") +
                           " the elements' epoch, more than " +
                           IntegerText(static_cast<std::int64_t>(kElementsAgeWarningDays)) +
                           ": azimuth, elevation and illumination may be off";
      }
    }
    if (!track_.Active())
      orbit.summary += "; the station's position is not set (File, \"Station...\")";
  }
  const OrbitView& shown = window_.orbit;
  if (orbit.computed == shown.computed && orbit.satellite == shown.satellite &&
      orbit.catalogueNumber == shown.catalogueNumber && orbit.epoch == shown.epoch &&
      orbit.ageDays == shown.ageDays && orbit.ageWarning == shown.ageWarning &&
      orbit.summary == shown.summary)
    return;
  Edit(window_.orbit) = std::move(orbit);
}

void Presenter::ShowOrbit(const RecordStore& records) {
  ShowOrbitElements();
  ChannelRows& rows = Edit(window_.channels);
  const int channel = rows.selectedChannel;
  // The box of channel 44 is written only while the orbit gives values; otherwise it is as the
  // window opens with it.
  if (track_.Active()) {
    // As the other boxes: the window's background until a channel was first chosen.
    const bool chosenOnce = rows.valueBoxColours[0] != kWindowBackground ||
                            rows.valueBoxColours[1] != kWindowBackground;
    rows.valueBoxColours[kIlluminationChannel] = channel == kIlluminationChannel ? kChosenValueBox
                                                 : chosenOnce                    ? kOtherValueBox
                                                              : kWindowBackground;
  } else {
    rows.valueBoxColours[kIlluminationChannel] = kWindowBackground;
    rows.valueBoxes[kIlluminationChannel].clear();
  }
  RecordView& record = Edit(window_.record);
  record.orbitFlag.clear();
  // Before the first load the boxes show no record.
  if (!record.slider.Enabled()) return;
  ShowSliderRecord(records);
  MarkRecordValues(record.slider.Position(), records, limits_, format_, rows);
  ChannelChartView& chart = Edit(window_.channelChart);
  if (ChannelCharted(channel, &track_)) {
    DrawChannelChart(channel, records, chart.barBox, chart.chart, &track_);
    MarkChart();
  } else {
    ClearChart(chart.chart);
  }
}

void Presenter::ShowPassesAhead(const PassList* passes, double hours) {
  OrbitView& orbit = Edit(window_.orbit);
  orbit.passesAhead.clear();
  // The note leaves the start out: the window asks every minute from now, and says "next".
  const std::string span = "in the next " + format_.AsText(hours) + " hours";
  if (passes == nullptr) {
    orbit.passesNote = "no passes without the orbit elements and the station's position";
    return;
  }
  for (const Pass& pass : passes->passes) {
    PassAheadRow row{IsoDateTimeText(pass.rise),
                     IsoDateTimeText(pass.highest),
                     IsoDateTimeText(pass.set),
                     pass.highestElevation,
                     {}};
    // "2026-03-14 10:20 to 10:31 UTC, highest 62 deg at 10:26": the date once where it stays.
    const auto minute = [](double time) {
      return UnixTimeToDate(static_cast<double>(RoundHalfEven(time).value_or(0)))
          .value_or("")
          .substr(0, 16);
    };
    const std::string rise = minute(pass.rise);
    const std::string set = minute(pass.set);
    const bool sameDay = rise.substr(0, 10) == set.substr(0, 10);
    const auto timeOfDay = [](const std::string& text) {
      return text.size() > 11 ? text.substr(11) : text;
    };
    row.line = rise + " to " + (sameDay ? timeOfDay(set) : set) + " UTC, highest " +
               IntegerText(RoundHalfEven(pass.highestElevation).value_or(0)) + " deg at " +
               timeOfDay(minute(pass.highest));
    orbit.passesAhead.push_back(std::move(row));
  }
  orbit.passesNote = orbit.passesAhead.empty() ? "no pass over the station " + span
                                               : "passes over the station " + span + ":";
  if (passes->stopped) {
    orbit.passesNote += " (the elements give no position after " +
                        UtcDateTimeText(passes->stopped->time) + ": " +
                        std::string(PropagationErrorText(passes->stopped->error)) + ")";
  }
}

void Presenter::ShowStatus(std::string text) {
  Edit(window_.status).statusLine = std::move(text);
}

void Presenter::ShowReassembledFile(std::string path) {
  Edit(window_.downloads).reassembledFile = std::move(path);
}

void Presenter::ShowRecording(std::string name) {
  RecordingsView& recordings = Edit(window_.recordings);
  recordings.current = std::move(name);
  recordings.hint.clear();
}

void Presenter::ShowRecentFiles(std::vector<std::string> paths) {
  Edit(window_.recordings).recent = std::move(paths);
}

void Presenter::ShowSignalChart(const SignalSamples& samples, const RecordStore& records) {
  DrawSignalChart(samples, records, Edit(window_.signal));
  // Signal levels are something loaded: the window is no longer empty.
  if (samples.Size() > 0 && !window_.recordings.hint.empty()) Edit(window_.recordings).hint.clear();
}

void Presenter::MoveRecordSlider(std::int64_t position, const RecordStore& records) {
  RecordSlider& slider = window_.record.slider;
  if (slider.Enabled() && slider.MoveTo(position)) {
    ShowSliderRecord(records);
    // The chart's marks do not depend on the record shown.
    MarkRecordValues(slider.Position(), records, limits_, format_, window_.channels);
  }
}

void Presenter::ChooseChannel(int index, const RecordStore& records) {
  if (index < 0 || index >= kChannelCount) return;
  morvik::ClickChannelOption(index, records, Edit(window_.channels), Edit(window_.channelChart),
                             &track_);
  MarkChart();
}

void Presenter::ShowChannelAsBars(bool bars, const RecordStore& records) {
  ChannelChartView& chart = Edit(window_.channelChart);
  chart.barBox = bars;
  DrawChannelChart(window_.channels.selectedChannel, records, chart.barBox, chart.chart, &track_);
  MarkChart();
}

void Presenter::ShowSignalOfCompletePass(bool completePass, const SignalSamples& samples,
                                         const RecordStore& records) {
  SignalView& signal = Edit(window_.signal);
  signal.completePassBox = completePass;
  DrawSignalChart(samples, records, signal);
}

void Presenter::ShowSignalAsBars(bool bars, const SignalSamples& samples,
                                 const RecordStore& records) {
  SignalView& signal = Edit(window_.signal);
  signal.barBox = bars;
  DrawSignalChart(samples, records, signal);
}

void Presenter::MoveSignalOffset(int offset, const SignalSamples& samples,
                                 const RecordStore& records) {
  // Clamped before the comparison, so pushing past the end of the range while already there counts
  // as no change and draws nothing.
  const int held = std::clamp(offset, kSignalOffsetMinimum, kSignalOffsetMaximum);
  if (held == window_.signal.offset) return;
  SignalView& signal = Edit(window_.signal);
  signal.offset = held;
  DrawSignalChart(samples, records, signal);
}

std::string LinkStatusText(const LinkView& link) {
  if (link.url.empty()) return {};
  std::string text;
  if (link.down) text = "link down since " + link.downSince + " UTC: ";
  switch (link.phase) {
    case LinkPhase::kConnected:
      text += "connected to " + link.url;
      break;
    case LinkPhase::kConnecting:
      text += "connecting to " + link.url;
      break;
    case LinkPhase::kRetrying:
      text += "retrying " + link.url + " in " + std::to_string(link.retryInSeconds) + " s (" +
              link.reason + ")";
      break;
    case LinkPhase::kDisconnected:
      text += "disconnected from " + link.url;
      break;
  }
  text += ", " + std::to_string(link.framesTaken) + (link.framesTaken == 1 ? " frame" : " frames");
  if (!link.lastFrameTime.empty()) text += ", last at " + link.lastFrameTime;
  if (link.cutFrames > 0) {
    text += ", " + std::to_string(link.cutFrames) + " cut to " + std::to_string(kFrameBufferSize) +
            " bytes";
  }
  if (link.framesNotShown > 0)
    text += ", " + std::to_string(link.framesNotShown) + " in the capture file only";
  if (link.framesNotKept > 0) {
    text += ", " + std::to_string(link.framesNotKept) +
            (link.framesNotKept == 1 ? " frame" : " frames") + " not kept";
  }
  if (!link.captureProblem.empty()) text += "; " + link.captureProblem;
  return text;
}

std::string UtcDateTimeText(double time) {
  const auto seconds = RoundHalfEven(time);
  const auto text = seconds ? UnixTimeToDate(static_cast<double>(*seconds)) : std::nullopt;
  return text ? *text + " UTC" : std::string();
}

std::string IsoDateTimeText(double time) {
  const auto seconds = RoundHalfEven(time);
  std::string text =
      seconds ? UnixTimeToDate(static_cast<double>(*seconds)).value_or("") : std::string();
  if (text.size() != 19) return {};
  text[10] = 'T';
  return text + 'Z';
}

std::string BadLinesText(std::int64_t rejected, std::int64_t total) {
  // A total of 0 gives 0 percent instead of a division by zero. Halves go to the even number: 1 of
  // 8 is 12.5 and shows 12, 3 of 8 is 37.5 and shows 38. The product is formed in double, so large
  // counts cannot overflow an integer.
  const auto percent =
      total > 0 ? RoundHalfEven(static_cast<double>(rejected) * 100 / static_cast<double>(total))
                      .value_or(0)
                : 0;
  return "bad lines: " + std::to_string(rejected) + "/" + std::to_string(total) + "  (" +
         std::to_string(percent) + "%)";
}

}  // namespace morvik
