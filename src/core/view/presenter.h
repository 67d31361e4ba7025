// The presenter: the only code that writes the window model. Commands tell it what happened (what
// frames became, a reader's progress, a file written) and it turns that into the texts, colours,
// lists, charts, slider and progress the window shows. Frames are shown in batches, never one by
// one, so a live link and a year-long load take the same path.
#pragma once

#include <cstdint>
#include <string>

#include "decoding/frame_decoder.h"
#include "decoding/record_store.h"
#include "downloads/file_preview.h"
#include "downloads/fragment_intake.h"
#include "downloads/reassembly.h"
#include "limits/alarm_list.h"
#include "limits/channel_limits.h"
#include "settings/settings.h"
#include "signal/signal_samples.h"
#include "text/number_format.h"
#include "view/window_model.h"

namespace morvik {

// What decoded frames changed since the window last showed them.
struct DecodedFrames {
  std::int64_t firstRecordCount = 0;  // RecordCount after the batch's first record; 0: no record
  std::int64_t lastRecordCount = 0;   // RecordCount after its last record
  bool announcements = false;         // a header fragment came: boxes and catalogue
};

class Presenter {
 public:
  // The window shows the decoder's beacon log and telemetry dump, the intake's catalogue and the
  // alarm list as they grow, and marks values by the limits as they stand.
  Presenter(const FrameDecoder& decoder, const FragmentIntake& fragments, const LimitsTable& limits,
            const AlarmList& alarms, NumberFormat format);
  Presenter(const Presenter&) = delete;
  Presenter& operator=(const Presenter&) = delete;

  const WindowModel& Window() const { return window_; }
  const NumberFormat& Format() const { return format_; }

  // Start-up: the channel names and units, and the snapshot button as conf.ini says.
  void ShowStartUp(const Settings& settings);

  // The loads.
  void StartKissLoad();     // the channel labels again, ValueBoxes 0 to 33 emptied
  void StartSatnogsLoad();  // BadLinesLabel emptied
  void SetBusy(bool busy);
  void SetProgressVisible(bool visible) { window_.loadProgress.visible = visible; }
  void SetProgressMaximum(std::int64_t maximum) { window_.loadProgress.maximum = maximum; }
  void SetProgressValue(std::int64_t value) { window_.loadProgress.value = value; }
  void ShowDecodedFrames(const DecodedFrames& frames, const FragmentIntake& intake);
  void ShowBadLines(std::int64_t rejected, std::int64_t total);
  // The end of each KISS file, and of each SatNOGS file: the window in its loaded state.
  void EndKissFile(const RecordStore& records);
  void EndSatnogsFile(const RecordStore& records);

  // Frames taken from a live link: the record view follows the newest record unless the user has
  // moved the slider away from the end; the chart of the chosen channel is drawn again.
  void ShowLiveFrames(const DecodedFrames& frames, const FragmentIntake& intake,
                      const RecordStore& records);
  // The link's status line from the link's values.
  void ShowLink(LinkView link);
  void OfferLink(std::string url) { window_.link.offeredUrl = std::move(url); }

  // The images/files tab after a command that may have changed it.
  void ShowDownloads(const FragmentIntake& intake, const Reassembly& reassembly);
  // The preview of the chosen catalogue entry; filesFolder is where reassembled files go.
  void ShowPreview(const FilePreview& preview, std::string filesFolder);
  // The boxes of the header fragment of a catalogue entry being examined.
  void ShowEntryAnnouncement(const FragmentIntake& intake, FileId id);

  // The limits were read (start-up, "Reload limits"): the shown record's marks and the chart
  // again, and what reading them reported.
  void ShowLimits(const RecordStore& records, std::string report);
  // The alarm list after an update.
  void ShowAlarms(const AlarmList& alarms);

  void ShowStatus(std::string text) { window_.statusLine = std::move(text); }
  // Where the file of the catalogue entry opened last was written; empty: it was not.
  void ShowReassembledFile(std::string path) {
    window_.downloads.reassembledFile = std::move(path);
  }
  void ShowRecording(std::string name) { window_.recording = std::move(name); }
  void ShowRecentFiles(std::vector<std::string> paths) { window_.recentFiles = std::move(paths); }
  void ShowSignalChart(const SignalSamples& samples, const RecordStore& records);

  // The record view and the charts' controls, as the user works them.
  void MoveRecordSlider(std::int64_t position, const RecordStore& records);
  void ClickChannelOption(int index, const RecordStore& records);
  void ClickChannelBarBox(const RecordStore& records);
  void ClickCompletePassBox(const SignalSamples& samples, const RecordStore& records);
  void ClickSignalBarBox(const SignalSamples& samples, const RecordStore& records);
  void MoveSignalOffset(int offset, const SignalSamples& samples, const RecordStore& records);

 private:
  // The shown record's values and the channel chart marked by the limits.
  void MarkLimits(const RecordStore& records);
  // The bound lines and row levels of the chosen channel's chart.
  void MarkChart();

  const LimitsTable& limits_;
  NumberFormat format_;
  WindowModel window_;
};

// "connected to kiss-tcp://localhost:8001, 12 frames, last at 2026-03-14 10:21:00"
std::string LinkStatusText(const LinkView& link);

// "bad lines: 1/8  (12%)"
std::string BadLinesText(std::int64_t rejected, std::int64_t total);

}  // namespace morvik
