#include "view/presenter.h"

#include <algorithm>

#include "view/alarm_lines.h"
#include "view/channel_chart.h"
#include "view/downloads_view.h"
#include "view/record_view.h"
#include "view/signal_chart.h"

namespace morvik {

namespace {

constexpr int kValueBoxesEmptiedByKissLoad = 34;  // ValueBoxes 0 to 33

}  // namespace

Presenter::Presenter(const FrameDecoder& decoder, const FragmentIntake& fragments,
                     const LimitsTable& limits, const AlarmList& alarms, NumberFormat format)
    : limits_(limits), format_(format) {
  window_.beaconLog = &decoder.BeaconLog();
  window_.telemetryDump = &decoder.Dump();
  window_.downloads.fileCatalogue = &fragments.Catalogue();
  ShowAlarms(alarms);
}

void Presenter::MarkLimits(const RecordStore& records) {
  MarkRecordValues(window_.recordSlider.Position(), records, limits_, format_, window_.channels);
  MarkChart();
}

void Presenter::MarkChart() {
  if (window_.selectedChannel < kRecordValueCount)
    MarkChartLimits(limits_[window_.selectedChannel], window_.channelChart);
}

void Presenter::ShowLimits(const RecordStore& records, std::string report) {
  window_.alarms.limitsReport = std::move(report);
  // Before the first load the boxes show no values to mark.
  if (window_.recordSlider.Enabled()) {
    MarkRecordValues(window_.recordSlider.Position(), records, limits_, format_, window_.channels);
  }
  const int channel = window_.selectedChannel;
  if (channel >= kRecordValueCount) return;
  // The rows were marked by the limits before: they are drawn and marked anew.
  if (!window_.channelChart.rows.empty())
    DrawChannelChart(channel, records, window_.channelBarBox, window_.channelChart);
  MarkChart();
}

void Presenter::ShowAlarms(const AlarmList& alarms) {
  window_.alarms.list = &alarms;
  window_.alarms.changes = alarms.Changes();
  window_.alarms.summary = AlarmSummary(alarms);
}

void Presenter::ShowStartUp(const Settings& settings) {
  InitChannelLabels(window_.channels);
  window_.snapshotButtonVisible = settings.snapshotButtonVisible;
  window_.recentFiles = settings.recentFiles;
}

void Presenter::StartKissLoad() {
  InitChannelLabels(window_.channels);
  for (int i = 0; i < kValueBoxesEmptiedByKissLoad; ++i) {
    window_.channels.valueBoxes[i].clear();
    window_.channels.valueTextColours[i] = kValueText;
    window_.channels.valueTips[i].clear();
  }
}

void Presenter::StartSatnogsLoad() {
  window_.badLinesLabel.clear();
}

void Presenter::SetBusy(bool busy) {
  window_.busyPointer = busy;
}

void Presenter::ShowDecodedFrames(const DecodedFrames& frames, const FragmentIntake& intake) {
  if (frames.firstRecordCount > 0) {
    // Frame by frame the slider's maximum rose one record at a time: the position is held as the
    // first of those maxima held it.
    window_.recordSlider.SetMaximum(frames.firstRecordCount);
    window_.recordSlider.SetMaximum(frames.lastRecordCount);
    window_.recordCounter = IntegerText(frames.lastRecordCount);
  }
  if (frames.announcements) ShowAnnouncement(intake, window_.downloads);
}

void Presenter::ShowLiveFrames(const DecodedFrames& frames, const FragmentIntake& intake,
                               const RecordStore& records) {
  if (frames.firstRecordCount > 0) {
    RecordSlider& slider = window_.recordSlider;
    const bool following = slider.Position() >= slider.Maximum();
    slider.SetMaximum(records.RecordCount());
    slider.SetEnabled(true);
    if (following) slider.MoveTo(records.RecordCount());
    RecordSliderChanged(records, format_, window_);
    // The chart holds the records before this batch when it followed the link so far: only the
    // new rows are added, which keeps a year of records cheap to follow.
    ChartModel& chart = window_.channelChart;
    if (static_cast<std::int64_t>(chart.rows.size()) == frames.firstRecordCount - 1)
      ExtendChannelChart(window_.selectedChannel, records, chart);
    else
      DrawChannelChart(window_.selectedChannel, records, window_.channelBarBox, chart);
    MarkLimits(records);
  }
  if (frames.announcements) ShowAnnouncement(intake, window_.downloads);
}

void Presenter::ShowLink(LinkView link) {
  link.offeredUrl = std::move(window_.link.offeredUrl);
  link.statusLine = LinkStatusText(link);
  window_.link = std::move(link);
}

void Presenter::ShowBadLines(std::int64_t rejected, std::int64_t total) {
  window_.badLinesLabel = BadLinesText(rejected, total);
}

void Presenter::EndKissFile(const RecordStore& records) {
  window_.recordSlider.SetEnabled(true);
  window_.busyPointer = false;
  window_.loadProgress.visible = false;
  window_.recordCounter = RecordCounterText(window_.recordSlider.Position(), records.RecordCount());
  window_.recordSlider.SetMaximum(records.RecordCount());
  // Channel 22 is charted whether it was chosen just now or was chosen before; a choice made just
  // now has drawn that very chart already.
  if (!SetChannelOption(kDefaultChartChannel, records, window_)) {
    DrawChannelChart(kDefaultChartChannel, records, window_.channelBarBox, window_.channelChart);
  }
  RecordSliderChanged(records, format_, window_);
  MarkLimits(records);
}

void Presenter::EndSatnogsFile(const RecordStore& records) {
  window_.loadProgress.value = 0;
  window_.busyPointer = false;
  // Records read from SatNOGS exports can be browsed like those of a KISS file.
  window_.recordSlider.SetEnabled(true);
  morvik::ClickChannelOption(kDefaultChartChannel, records, window_);
  RecordSliderChanged(records, format_, window_);
  MarkLimits(records);
}

void Presenter::ShowEntryAnnouncement(const FragmentIntake& intake, FileId id) {
  if (const Announcement* announced = intake.AnnouncementOf(id))
    ShowAnnouncedFile(*announced, window_.downloads);
}

void Presenter::ShowDownloads(const FragmentIntake& intake, const Reassembly& reassembly) {
  ShowAnnouncement(intake, window_.downloads);
  ShowReassembly(reassembly, window_.downloads);
}

void Presenter::ShowPreview(const FilePreview& preview, std::string filesFolder) {
  morvik::ShowPreview(preview, std::move(filesFolder), window_.downloads.preview);
}

void Presenter::ShowSignalChart(const SignalSamples& samples, const RecordStore& records) {
  DrawSignalChart(samples, records, window_);
}

void Presenter::MoveRecordSlider(std::int64_t position, const RecordStore& records) {
  RecordSlider& slider = window_.recordSlider;
  if (slider.Enabled() && slider.MoveTo(position)) {
    RecordSliderChanged(records, format_, window_);
    MarkLimits(records);
  }
}

void Presenter::ClickChannelOption(int index, const RecordStore& records) {
  if (index < 0 || index >= kChannelCount) return;
  morvik::ClickChannelOption(index, records, window_);
  MarkChart();
}

void Presenter::ClickChannelBarBox(const RecordStore& records) {
  window_.channelBarBox = !window_.channelBarBox;
  DrawChannelChart(window_.selectedChannel, records, window_.channelBarBox, window_.channelChart);
  MarkChart();
}

void Presenter::ClickCompletePassBox(const SignalSamples& samples, const RecordStore& records) {
  window_.completePassBox = !window_.completePassBox;
  DrawSignalChart(samples, records, window_);
}

void Presenter::ClickSignalBarBox(const SignalSamples& samples, const RecordStore& records) {
  window_.signalBarBox = !window_.signalBarBox;
  DrawSignalChart(samples, records, window_);
}

void Presenter::MoveSignalOffset(int offset, const SignalSamples& samples,
                                 const RecordStore& records) {
  const int held = std::clamp(offset, kSignalOffsetMinimum, kSignalOffsetMaximum);
  if (held == window_.signalOffset) return;
  window_.signalOffset = held;
  DrawSignalChart(samples, records, window_);
}

std::string LinkStatusText(const LinkView& link) {
  if (link.url.empty()) return {};
  std::string text;
  switch (link.phase) {
    case LinkPhase::kConnected:
      text = "connected to " + link.url;
      break;
    case LinkPhase::kConnecting:
      text = "connecting to " + link.url;
      break;
    case LinkPhase::kRetrying:
      text = "retrying " + link.url + " in " + std::to_string(link.retryInSeconds) + " s (" +
             link.reason + ")";
      break;
    case LinkPhase::kDisconnected:
      text = "disconnected from " + link.url;
      break;
  }
  text += ", " + std::to_string(link.framesTaken) + (link.framesTaken == 1 ? " frame" : " frames");
  if (!link.lastFrameTime.empty()) text += ", last at " + link.lastFrameTime;
  if (link.cutFrames > 0) {
    text += ", " + std::to_string(link.cutFrames) + " cut to " + std::to_string(kFrameBufferSize) +
            " bytes";
  }
  if (!link.captureProblem.empty()) text += "; " + link.captureProblem;
  return text;
}

std::string BadLinesText(std::int64_t rejected, std::int64_t total) {
  const auto percent =
      total > 0 ? RoundHalfEven(static_cast<double>(rejected) * 100 / static_cast<double>(total))
                      .value_or(0)
                : 0;
  return "bad lines: " + std::to_string(rejected) + "/" + std::to_string(total) + "  (" +
         std::to_string(percent) + "%)";
}

}  // namespace morvik
