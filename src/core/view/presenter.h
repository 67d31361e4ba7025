// The presenter: the only code that writes the window model. Commands tell it what happened (what
// frames became, a reader's progress, a file written) and it turns that into the texts, colours,
// lists, charts, slider and progress the window shows. Frames are shown in batches, never one by
// one, so a live link and a year-long load take the same path.
//
// Every part of the window model it writes gets a new revision (view/window_model.h), and every
// row source it hands out is stamped when its rows may have changed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "decoding/frame_decoder.h"
#include "decoding/record_store.h"
#include "downloads/file_preview.h"
#include "downloads/fragment_intake.h"
#include "downloads/reassembly.h"
#include "limits/alarm_list.h"
#include "limits/channel_limits.h"
#include "limits/red_arrivals.h"
#include "orbit/orbit_track.h"
#include "orbit/passes.h"
#include "orbit/satellite_elements.h"
#include "settings/settings.h"
#include "signal/signal_samples.h"
#include "text/number_format.h"
#include "view/preview_source.h"
#include "view/record_provenance.h"
#include "view/store_rows.h"
#include "view/window_model.h"

namespace morvik {

// What decoded frames changed since the window last showed them.
struct DecodedFrames {
  std::int64_t firstRecordCount = 0;  // RecordCount after the batch's first record; 0: no record
  std::int64_t lastRecordCount = 0;   // RecordCount after its last record
  bool announcements = false;         // a header fragment came: boxes and catalogue
  // The IDs whose catalogue entries got another file announced, in order of arrival.
  std::vector<FileId> anotherFileAnnounced{};
};

class Presenter {
 public:
  // The window shows the decoder's beacon log and telemetry dump, the intake's catalogue, the
  // alarm list and the previewed file as they grow, and marks values by the limits as they stand.
  // Channels 42 to 44 come from the orbit track, which the commands bring up to the records
  // before they show them, and the elements it follows.
  Presenter(const FrameDecoder& decoder, const FragmentIntake& fragments,
            const Reassembly& reassembly, const LimitsTable& limits, const AlarmList& alarms,
            const FilePreview& preview, NumberFormat format, const OrbitTrack& track,
            const SatelliteElements& elements);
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
  void SetProgressVisible(bool visible);
  void SetProgressMaximum(std::int64_t maximum);
  void SetProgressValue(std::int64_t value);
  void ShowDecodedFrames(const DecodedFrames& frames, const FragmentIntake& intake);
  void ShowBadLines(std::int64_t rejected, std::int64_t total);
  // The end of each KISS file, and of each SatNOGS file: the window in its loaded state.
  void EndKissFile(const RecordStore& records);
  void EndSatnogsFile(const RecordStore& records);
  // The beacon log and the telemetry dump were started over or took frames.
  void ShowLogs();

  // Frames taken from a live link: the record view follows the newest record unless the user has
  // moved the slider away from the end; the chart of the chosen channel is drawn again.
  void ShowLiveFrames(const DecodedFrames& frames, const FragmentIntake& intake,
                      const RecordStore& records);
  // The link's status line from the link's values.
  void ShowLink(LinkView link);
  void OfferLink(std::string url);
  void ShowStation(const Station& station);
  void ShowForwarding(ForwardingView forwarding);
  // The live push's line; when its state changed (it started, paused, stopped, dropped points),
  // the StatusLine says so too.
  void ShowInflux(InfluxView influx);
  // The archive: what it holds, its passes once listed, what went wrong.
  void ShowArchive(ArchiveView archive);
  // Who heard each record: asked for the record shown whenever the record view shows one; none:
  // no record says.
  void SetProvenance(const RecordProvenance* provenance);
  // Who heard the record shown, asked again: the archive took more receptions.
  void ShowHeardBy(const RecordStore& records);

  // The images/files tab after a command that may have changed it.
  void ShowDownloads(const FragmentIntake& intake, const Reassembly& reassembly);
  // The preview of the chosen catalogue entry (it changed); filesFolder is where reassembled files
  // go.
  void ShowPreview(const FilePreview& preview, const FragmentIntake& intake,
                   std::string filesFolder);
  // The boxes of the header fragment of a catalogue entry being examined.
  void ShowEntryAnnouncement(const FragmentIntake& intake, FileId id);
  // DigestLabel: a file reassembled, or previewed complete, was checked against its digest.
  void ShowDigestCheck(const DigestCheck& check);

  // The limits were read (start-up, "Reload limits"): the shown record's marks and the chart
  // again, and what reading them reported.
  void ShowLimits(const RecordStore& records, std::string report);
  // The alarm list after an update: it took new records only, or it was started over.
  enum class AlarmChange { kGrew, kStartedOver };
  void ShowAlarms(const AlarmList& alarms, AlarmChange change);
  // Values turned red during a live pass: the desktop notification that says which.
  void ShowRedValues(const std::vector<RedArrival>& arrivals, const RecordStore& records);

  // The elements or the station changed, and the track with them: the orbit's part, channels 42
  // to 44 of the shown record and the chart (its eclipses, or one of those channels).
  void ShowOrbit(const RecordStore& records);
  // The passes over the station in the hours asked for; none without elements and the station's
  // position.
  void ShowPassesAhead(const PassList* passes, double hours);

  void ShowStatus(std::string text);
  // Where the file of the catalogue entry opened last was written; empty: it was not.
  void ShowReassembledFile(std::string path);
  void ShowRecording(std::string name);
  void ShowRecentFiles(std::vector<std::string> paths);
  void ShowSignalChart(const SignalSamples& samples, const RecordStore& records);

  // The record view and the charts' controls, as the user works them.
  void MoveRecordSlider(std::int64_t position, const RecordStore& records);
  void ChooseChannel(int index, const RecordStore& records);
  void ShowChannelAsBars(bool bars, const RecordStore& records);
  void ShowSignalOfCompletePass(bool completePass, const SignalSamples& samples,
                                const RecordStore& records);
  void ShowSignalAsBars(bool bars, const SignalSamples& samples, const RecordStore& records);
  void MoveSignalOffset(int offset, const SignalSamples& samples, const RecordStore& records);

 private:
  // The boxes of the latest announcement and the catalogue.
  void ShowAnnouncements(const FragmentIntake& intake);
  // The row of the previewed file's entry in the catalogue, after either changed.
  void FindChosenRow(const FragmentIntake& intake);
  // The shown record's values and the channel chart marked by the limits.
  void MarkLimits(const RecordStore& records);
  // The bound lines and row levels of the chosen channel's chart.
  void MarkChart();
  // Who heard the record the view shows now.
  void ShowProvenance(const RecordStore& records, RecordView& record);
  // The record the slider shows, with channels 42 to 44 from the orbit.
  void ShowSliderRecord(const RecordStore& records);
  // The elements in use and how far the records are from their epoch.
  void ShowOrbitElements();

  const LimitsTable& limits_;
  const RecordProvenance* provenance_ = nullptr;
  NumberFormat format_;
  const OrbitTrack& track_;
  const SatelliteElements& elements_;
  TextRows<TextLog> beaconRows_;
  TextRows<TelemetryDump> dumpRows_;
  CatalogueRows catalogueRows_;
  MissingFragmentRows missingRows_;
  AlarmRows alarmRows_;
  PreviewSource previewSource_;
  WindowModel window_;
};

// "connected to kiss-tcp://localhost:8001, 12 frames, last at 2026-03-14 10:21:00"; while the link
// is down it begins "link down since 2026-03-14 10:22:05 UTC: retrying ...". Frames the capture
// file did not keep and why it does not follow: "..., 3 frames not kept; the capture file cannot
// be written: No space left on device".
std::string LinkStatusText(const LinkView& link);

// The epoch of elements as the window shows it, "2026-03-11 08:50:10 UTC", and as the window
// state writes times, "2026-03-11T08:50:10Z": to the nearest second.
std::string UtcDateTimeText(double time);
std::string IsoDateTimeText(double time);

// "bad lines: 1/8  (12%)"
std::string BadLinesText(std::int64_t rejected, std::int64_t total);

}  // namespace morvik
