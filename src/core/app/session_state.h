// Everything the program holds during a run, composed from the state each module owns. Only the
// commands (app/) reach into more than one of them.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/archive_in_session.h"
#include "app/archive_provenance.h"
#include "app/forwarding.h"
#include "app/influx_pushing.h"
#include "app/live_link.h"
#include "app/program_folder.h"
#include "decoding/frame_decoder.h"
#include "downloads/file_preview.h"
#include "downloads/fragment_intake.h"
#include "downloads/reassembly.h"
#include "limits/alarm_list.h"
#include "limits/channel_limits.h"
#include "orbit/orbit_track.h"
#include "orbit/satellite_elements.h"
#include "settings/settings.h"
#include "signal/signal_samples.h"
#include "text/number_format.h"
#include "view/presenter.h"

namespace morvik {

// The files of the load commands.
struct InputFiles {
  std::vector<std::string> inputFileList;  // sorted ignoring case
  std::string currentInputFile;            // the file most recently handed to a reader
  // The last file of the latest KISS or SatNOGS load: the recording the records come from, after
  // which their exports are named (a Continuum file read later does not change it).
  std::string telemetryInputFile;
  // The window keeps the files it opened (recent files, last folder) in conf.ini; morvik-batch
  // leaves conf.ini alone.
  bool remembersOpenedFiles = false;
};

struct SessionState {
  SessionState(ProgramPaths programPaths, char decimalSeparator)
      : numberFormat(decimalSeparator),
        paths(std::move(programPaths)),
        presenter(decoder, fragments, reassembly, limits, alarms, preview, numberFormat, orbitTrack,
                  satellite) {
    presenter.SetProvenance(&provenance);
  }
  SessionState(const SessionState&) = delete;
  SessionState& operator=(const SessionState&) = delete;

  NumberFormat numberFormat;
  ProgramPaths paths;
  Settings settings;
  FrameDecoder decoder;
  FragmentIntake fragments;
  Reassembly reassembly;
  FilePreview preview;
  LimitsTable limits;  // limits.ini as read last
  // Why limits.ini, which is there, was not read the last time; empty when it was read or when
  // there is none.
  std::string limitsNotRead;
  AlarmList alarms;
  SignalSamples signalSamples;
  InputFiles inputs;
  LiveLink link;
  Forwarding forwarding;
  InfluxPushing influx;
  ArchiveInSession archive;
  ArchiveProvenance provenance{archive, numberFormat};
  // The orbit: the element sets of tle.txt and the one in use, and its values at the records.
  SatelliteElements satellite;
  OrbitTrack orbitTrack;
  // When the passes ahead were asked for last and for how many hours; none before.
  std::optional<std::pair<double, double>> passesAhead;
  Presenter presenter;  // last: it shows what the modules above hold
};

}  // namespace morvik
