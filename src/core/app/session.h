// The session: the program's whole state and the commands of the window that act on it. The
// window and morvik-batch talk to the core only through this facade: they give the commands their
// inputs as values (paths, file IDs, channels, ticks) and read the window model and the stores'
// views, nothing else.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/files_written.h"
#include "app/program_folder.h"
#include "downloads/file_id.h"
#include "seams/seams.h"
#include "seams/window_capture.h"
#include "text/number_format.h"
#include "text/station_values.h"
#include "text/utc_span.h"
#include "view/stores_view.h"
#include "view/window_model.h"

namespace morvik {

struct SessionState;
class SessionStores;

class Session {
 public:
  Session(const Seams& seams, ProgramPaths paths, char decimalSeparator);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // The start-up steps, run once before the window is shown.
  void StartUp();
  // The window's loads keep the files they read as recent files in conf.ini.
  void RememberOpenedFiles();

  // File menu. The commands that write files tell whether every one of them was written.
  //
  // Files each by its kind, as their content tells it (a drop on the window, its command line,
  // morvik-batch's "open"): the KISS captures as one load or the SatNOGS exports as one load
  // (the kind named first), each Continuum file on its own; one box names every file not loaded.
  FilesWritten OpenFiles(const std::vector<std::string>& paths);
  // "Open Kiss File" and "Open SatNOGS CSV" with these files; no file: nothing changes, as when
  // the dialog is cancelled.
  void LoadKissFiles(std::vector<std::string> paths);
  FilesWritten LoadSatnogsFiles(std::vector<std::string> paths);  // bad_lines.txt
  // "Open Continuum file" with this file; an empty path is the cancelled dialog.
  void ReadContinuumFile(const std::string& path);
  // The same three from the window's menus: the open dialog asks for the files first.
  void ChooseKissFiles();
  FilesWritten ChooseSatnogsFiles();
  void ChooseContinuumFile();
  // "Connect to TNC..." with the link the dialog gives as its URL, "Reconnect now" and
  // "Disconnect".
  FilesWritten ConnectLink(std::string_view url);
  void ReconnectLink();
  void DisconnectLink();

  // The live link: takes the frames that arrived since the last call and shows them with the
  // link's status, and what the sender of forwarded frames did; the window calls it a few times
  // a second, never during a command.
  void TakeLinkFrames();
  // morvik-batch: lets the link run until count more frames were taken, at most limit; false, and
  // an error box titled "Link", when time ran out.
  bool WaitForLinkFrames(std::int64_t count, std::chrono::milliseconds limit);

  // File, "Archive": the archive of every frame heard (ProgramFolder/archive.sqlite). "Import
  // files..." with these files (import FILE...), or with the station every reception of them is
  // heard by (import-as STATION FILE...: a callsign, "SatNOGS" or "local", as CheckImportStation
  // takes it); a box titled "Import" says what each file gave.
  void ImportFiles(const std::vector<std::string>& paths);
  void ImportFilesAs(const std::string& station, const std::vector<std::string>& paths);
  void ChooseImportFiles();
  // The frames of a span of the archive (open-archive), or of pass number (open-pass: 1 the
  // newest, as ListPasses lists them), loaded as "Open Kiss File" loads a capture; false, and an
  // error box titled "Archive", when there is nothing to open.
  bool OpenArchive(const UtcSpan& span);
  bool OpenPass(std::int64_t number);
  // The passes of the archive into the window model (passes), newest first.
  void ListPasses();

  // File, "Station...": the receiving station (its values as text/station_values.h checks them),
  // kept in conf.ini; frames are forwarded while it is complete and a URL is set. The others set
  // a part of it: the callsign and position, the satellite's NORAD number, the URL to forward to
  // (empty: forwarding stops; what is queued waits for it to start again).
  FilesWritten SetStation(const Station& station);
  FilesWritten SetStationPosition(const std::string& callsign, double latitude, double longitude,
                                  std::optional<double> altitude);
  FilesWritten SetNorad(std::int64_t norad);
  FilesWritten SetForwardUrl(const std::string& url);
  // "TLM File", "Forward loaded frames to SatNOGS...": the satellite's frames of the recordings
  // loaded last are queued; false, and an error box titled "Forward", when nothing is forwarded.
  bool ForwardLoadedFrames();
  // morvik-batch: waits until the queue is empty, at most limit; false, and an error box titled
  // "Forward" with the frames still queued, when time ran out.
  bool WaitUntilForwarded(std::chrono::milliseconds limit);
  // Shows what the sender did so far; the window's timer and morvik-batch's state call it.
  void ShowForwarding();

  // File, "Set orbit elements (TLE)...": the satellite's element sets from this file, kept in
  // tle.txt, the set of the station's NORAD number in use; with the station's position they give
  // channels 42 to 44 of the records. A file that cannot be taken: an error box titled "Orbit"
  // says why, and nothing changes. The window's menu asks the dialog first.
  FilesWritten SetOrbitElements(const std::string& path);
  FilesWritten ChooseOrbitElements();
  // The passes over the station in the hours from a time (UTC seconds since 1970): the window
  // asks for the next 48 hours from now every minute, morvik-batch's "passes-ahead" once.
  void ShowPassesAhead(double from, double hours);

  // Record view.
  void MoveRecordSlider(std::int64_t position);
  // "Go to record or time": the slider to the record the text names, or why none is named in the
  // StatusLine; true when the slider moved.
  bool GoToRecord(std::string_view typed);
  // ChannelOption channel (0 to 44) is set: its channel is charted.
  void ChooseChannel(int channel);
  // ChannelBarBox ticked (bars) or cleared (a line).
  void ShowChannelAsBars(bool bars);

  // Images/files tab: a double-click on the FileCatalogue entry of a file ID (an ID the catalogue
  // does not list: nothing happens), and the internal commands.
  FilesWritten OpenCatalogueEntry(FileId id);
  // A single click on the FileCatalogue entry of a file ID: the preview shows its file (none, or
  // an ID the catalogue does not list: nothing is shown).
  void SelectCatalogueEntry(std::optional<FileId> id);
  // The preview's "Save as...": the chosen file as it is now, gaps zero-filled, to path; the
  // StatusLine says what was written.
  FilesWritten SavePreviewedFile(const std::string& path);
  FilesWritten AssembleAllFiles();
  FilesWritten WriteFilledFile();
  FilesWritten WriteFragmentDump();

  // "TLM File" menu.
  FilesWritten WriteCsvExport();
  FilesWritten WriteTlmExport();
  FilesWritten WriteMagExport();
  FilesWritten WriteAlarmExport();
  // "Write InfluxDB File", "Write data CSV" and "Write JSON": every record (and for InfluxDB every
  // beacon line) at full precision, beside the input file.
  FilesWritten WriteInfluxExport();
  FilesWritten WriteDataCsvExport();
  FilesWritten WriteJsonExport();
  // "Push to InfluxDB..." with the server and database its dialog gives, which conf.ini keeps:
  // every record and beacon line loaded; an error box titled "InfluxDB" when they could not be
  // pushed. "Push live frames" ticked or cleared: the points of the link's frames are pushed as
  // they come to that server, from a queue that outlives the program.
  FilesWritten PushToInflux(std::string_view url, std::string_view database);
  FilesWritten PushLiveFrames(bool live);
  // Shows what the live push did so far; the window's timer and morvik-batch's state call it.
  void ShowInfluxPush();
  // Why url and database are not an InfluxDB server and a database on it; none when they are.
  static std::optional<std::string> InfluxTargetProblem(std::string_view url,
                                                        std::string_view database);
  // "Write Receptions File": every reception of the records loaded from the archive.
  FilesWritten WriteReceptions();
  // "Check limits": a warning box titled "Limits" with the number of alarms when there is any, an
  // error box when limits.ini could not be read; true when neither.
  bool CheckLimits();
  // "Reload limits": limits.ini again, and the alarms of the records by it.
  void ReloadLimits();
  // A double click on row index of the alarm list: the alarm's channel at its first record.
  void ShowAlarm(std::int64_t index);

  // The snapshot button.
  void TakeSnapshot(WindowCapture& capture);

  // Signal strength tab: CompletePassBox ticked (every sample) or cleared (a sample per record),
  // SignalBarBox ticked (bars) or cleared (a line), SignalOffset moved.
  void ShowSignalOfCompletePass(bool completePass);
  void ShowSignalAsBars(bool bars);
  void MoveSignalOffset(int offset);

  // A file the user names for what a front end writes (morvik-batch's "state FILE"), written as a
  // shell's ">" takes the name; why it could not be written, or none.
  std::optional<std::string> WriteNamedFile(const std::string& path,
                                            const std::function<void(std::ostream&)>& write) const;

  // The folder where the program keeps its files (conf.ini, files/ ...), which the window opens.
  const std::string& ProgramFolder() const;

  // What the window shows, the stores behind it, and how the window writes numbers.
  const WindowModel& Window() const;
  const StoresView& Stores() const;
  const NumberFormat& Format() const;

 private:
  // Tests look at the whole state through app/session_inspection.h.
  friend const SessionState& InspectState(const Session& session);
  friend SessionState& AdjustState(Session& session);

  Seams seams_;
  std::unique_ptr<SessionState> state_;
  std::unique_ptr<SessionStores> stores_;
};

}  // namespace morvik
