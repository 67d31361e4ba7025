// The load commands of the File menu. "Open Kiss File" and "Open SatNOGS CSV": the stores are
// reset and every chosen file is read in ascending order of its path, ignoring case. "Open
// Continuum file": one file of signal levels, merged into SignalSamples and drawn in the signal
// chart.
//
// The commands take the files; the window's menus ask for them through the open dialog first. A
// cancelled (or failed) dialog changes nothing: the choice comes first, and only a real selection
// resets the stores and reads files.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/files_written.h"
#include "app/session_state.h"
#include "input/frame_sink.h"
#include "seams/seams.h"
#include "seams/work_progress.h"

namespace morvik {

inline constexpr std::string_view kKissDialogFilter =
    "Log Files (*.kss)|*.kss|Text Files (*.txt)|*.txt|All Files (*.*)|*.*";
// SatNOGS exports are chosen through "All Files (*.*)": the command offers no .csv choice.
inline constexpr std::string_view kSatnogsDialogFilter =
    "Log Files (*.log)|*.log|Text Files (*.txt)|*.txt|All Files (*.*)|*.*";
inline constexpr std::string_view kContinuumDialogFilter =
    "CSV Files (*.csv)|*.csv|All Files (*.*)|*.*";
// The choices the window's dialogs offer first: every kind each command reads.
inline constexpr std::string_view kKissReadable =
    "KISS captures (*.kss, *.kiss, *.txt)|*.kss;*.kiss;*.txt";
inline constexpr std::string_view kSatnogsReadable =
    "SatNOGS exports (*.csv, *.log, *.txt)|*.csv;*.log;*.txt";

// Paths in ascending order ignoring case; paths equal but for case keep the dialog's order.
std::vector<std::string> SortedIgnoringCase(std::vector<std::string> paths);

// "Open Kiss File" with these files (none: the dialog was cancelled, nothing changes). After each
// file files.txt is written again and the window shows channel 22 and the record at the slider.
void LoadKissFiles(std::vector<std::string> paths, SessionState& state, const Seams& seams);

// The start of the live link: the stores reset and the day's capture file loaded as "Open Kiss
// File" loads it. A capture that the link does not write (written: false) is not read, so that
// nothing is shown as the day's frames that will not be kept with them: the window shows no file
// then, as before the day's first frame.
void LoadCaptureFile(const std::string& path, bool written, SessionState& state,
                     const Seams& seams);

// Frames that come from elsewhere than a file, loaded as "Open Kiss File" loads a capture: the
// stores are reset once, feed hands every frame to the sink as a KISS capture gives it (a
// timestamp frame, then the frame) through the same intake and progress, and the load ends as
// a KISS file's does. The recent files stay as they are.
struct KissFramesLoad {
  std::string source;        // what InputFileList and CurrentInputFile name
  std::string exportsAfter;  // the name the exports are named after
  std::string shownAs;       // what the StatusLine and the window's title call what was loaded
  // False when the frames could not all be handed over; the load shows what came.
  std::function<bool(FrameSink& sink, WorkProgress& progress)> feed;
};
bool LoadKissFrames(const KissFramesLoad& load, SessionState& state, const Seams& seams);

// "Open SatNOGS CSV" with these files (none: nothing changes): the records, beacons and rejected
// lines of every file are kept. The rejected lines are counted and shown even when bad_lines.txt
// cannot be written; the StatusLine then says so.
FilesWritten LoadSatnogsFiles(std::vector<std::string> paths, SessionState& state,
                              const Seams& seams);

// "Open Continuum file" with this file; an empty path is a cancelled dialog, which empties
// CurrentInputFile and the StatusLine.
void ReadContinuumFile(const std::string& path, SessionState& state, const Seams& seams);

// The same commands from the File menu: the open dialog asks for the files first.
void ChooseKissFiles(SessionState& state, const Seams& seams);
FilesWritten ChooseSatnogsFiles(SessionState& state, const Seams& seams);
void ChooseContinuumFile(SessionState& state, const Seams& seams);

}  // namespace morvik
