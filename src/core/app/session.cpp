#include "app/session.h"

#include <filesystem>

#include "app/archive_commands.h"
#include "app/download_commands.h"
#include "app/export_commands.h"
#include "app/forward_commands.h"
#include "app/influx_commands.h"
#include "app/limit_commands.h"
#include "app/link_commands.h"
#include "app/load_commands.h"
#include "app/named_file.h"
#include "app/open_files.h"
#include "app/orbit_commands.h"
#include "app/session_inspection.h"
#include "app/session_state.h"
#include "app/session_stores.h"
#include "text/program_info.h"
#include "view/record_finder.h"

namespace morvik {

namespace {

// The station's position and NORAD number choose what the orbit computes, too.
FilesWritten StationSet(const Station& before, FilesWritten written, SessionState& state) {
  const Station& now = state.settings.station;
  if (now.latitude != before.latitude || now.longitude != before.longitude ||
      now.altitude != before.altitude || now.norad != before.norad)
    FollowOrbitSettings(state);
  return written;
}

}  // namespace

// Members are initialised in the order the class declares them, not the order written here. Since
// stores_ is built from *state_, state_ must be declared before it.
Session::Session(const Seams& seams, ProgramPaths paths, char decimalSeparator)
    : seams_(seams),
      state_(std::make_unique<SessionState>(std::move(paths), decimalSeparator)),
      stores_(std::make_unique<SessionStores>(*state_)) {}

// Defined here, where SessionState and SessionStores are complete types, because unique_ptr needs
// that to delete them.
Session::~Session() = default;

// The reference points into the session and is valid only while the session lives.
const SessionState& InspectState(const Session& session) {
  return *session.state_;
}

SessionState& AdjustState(Session& session) {
  return *session.state_;
}

const std::string& Session::ProgramFolder() const {
  return state_->paths.programFolder;
}

const WindowModel& Session::Window() const {
  return state_->presenter.Window();
}

const StoresView& Session::Stores() const {
  return *stores_;
}

const NumberFormat& Session::Format() const {
  return state_->presenter.Format();
}

void Session::StartUp() {
  state_->settings = LoadSettings(state_->paths.programFolder, state_->paths.ConfIni());
  if (!state_->settings.notRead.empty()) {
    seams_.messages.Show(kApplicationTitle, state_->settings.notRead + "; the defaults are used",
                         MessageIcon::kInformation);
  }
  state_->presenter.ShowStartUp(state_->settings);
  state_->presenter.OfferLink(state_->settings.link);
  std::error_code ignored;  // a folder that cannot be made now is made when a file is written
  std::filesystem::create_directories(state_->paths.FilesFolder(), ignored);
  ReadLimits(*state_, seams_);
  state_->presenter.ShowStation(state_->settings.station);
  ReadKeptElements(*state_, seams_);
  // What an earlier run left queued is sent from the start.
  FollowForwardingSettings(*state_);
  FollowInfluxSettings(*state_);
  StartArchive(*state_, seams_);
}

void Session::ImportFiles(const std::vector<std::string>& paths) {
  morvik::ImportFiles(paths, std::nullopt, *state_, seams_);
}

void Session::ImportFilesAs(const std::string& station, const std::vector<std::string>& paths) {
  morvik::ImportFiles(paths, station, *state_, seams_);
}

void Session::ChooseImportFiles() {
  morvik::ChooseImportFiles(*state_, seams_);
}

bool Session::OpenArchive(const UtcSpan& span) {
  return OpenArchiveSpan(span, *state_, seams_);
}

bool Session::OpenPass(std::int64_t number) {
  return OpenArchivePass(number, *state_, seams_);
}

void Session::ListPasses() {
  ListArchivePasses(*state_, seams_);
}

FilesWritten Session::WriteReceptions() {
  return morvik::WriteReceptions(*state_);
}

FilesWritten Session::SetStation(const Station& station) {
  const Station before = state_->settings.station;
  return StationSet(before, morvik::SetStation(station, *state_), *state_);
}

FilesWritten Session::SetStationPosition(const std::string& callsign, double latitude,
                                         double longitude, std::optional<double> altitude) {
  Station station = state_->settings.station;
  station.callsign = callsign;
  station.latitude = latitude;
  station.longitude = longitude;
  station.altitude = altitude;
  const Station before = state_->settings.station;
  return StationSet(before, morvik::SetStation(station, *state_), *state_);
}

FilesWritten Session::SetNorad(std::int64_t norad) {
  Station station = state_->settings.station;
  station.norad = norad;
  const Station before = state_->settings.station;
  return StationSet(before, morvik::SetStation(station, *state_), *state_);
}

FilesWritten Session::SetForwardUrl(const std::string& url) {
  Station station = state_->settings.station;
  station.forwardUrl = url;
  const Station before = state_->settings.station;
  return StationSet(before, morvik::SetStation(station, *state_), *state_);
}

bool Session::ForwardLoadedFrames() {
  return morvik::ForwardLoadedFrames(*state_, seams_);
}

bool Session::WaitUntilForwarded(std::chrono::milliseconds limit) {
  return morvik::WaitUntilForwarded(limit, *state_, seams_);
}

void Session::ShowForwarding() {
  morvik::ShowForwarding(*state_);
}

FilesWritten Session::SetOrbitElements(const std::string& path) {
  return morvik::SetOrbitElements(path, *state_, seams_);
}

FilesWritten Session::ChooseOrbitElements() {
  return morvik::ChooseOrbitElements(*state_, seams_);
}

void Session::ShowPassesAhead(double from, double hours) {
  morvik::ShowPassesAhead(from, hours, *state_);
}

void Session::RememberOpenedFiles() {
  // Until this is set, a load leaves the recent files and the last folder alone and does not write
  // conf.ini for them.
  state_->inputs.remembersOpenedFiles = true;
}

FilesWritten Session::OpenFiles(const std::vector<std::string>& paths) {
  // Inside the class the plain name would find this member again, so morvik:: is needed to reach
  // the free function. The same holds for the other forwarding methods of equal name.
  return morvik::OpenFiles(paths, *state_, seams_);
}

void Session::LoadKissFiles(std::vector<std::string> paths) {
  morvik::LoadKissFiles(std::move(paths), *state_, seams_);
}

FilesWritten Session::LoadSatnogsFiles(std::vector<std::string> paths) {
  // kNotAll here tells of bad_lines.txt only; the exports themselves have still been loaded.
  return morvik::LoadSatnogsFiles(std::move(paths), *state_, seams_);
}

void Session::ReadContinuumFile(const std::string& path) {
  morvik::ReadContinuumFile(path, *state_, seams_);
}

void Session::ChooseKissFiles() {
  // A cancelled dialog yields an empty list, on which the load returns before resetting anything.
  morvik::ChooseKissFiles(*state_, seams_);
}

FilesWritten Session::ChooseSatnogsFiles() {
  return morvik::ChooseSatnogsFiles(*state_, seams_);
}

void Session::ChooseContinuumFile() {
  // Unlike the other two choosers, a cancelled dialog still has an effect: the empty path clears
  // CurrentInputFile and the StatusLine.
  morvik::ChooseContinuumFile(*state_, seams_);
}

FilesWritten Session::ConnectLink(std::string_view url) {
  return morvik::ConnectLink(url, *state_, seams_);
}

void Session::ReconnectLink() {
  morvik::ReconnectLink(*state_);
}

void Session::DisconnectLink() {
  morvik::DisconnectLink(*state_);
}

void Session::TakeLinkFrames() {
  morvik::TakeLinkFrames(*state_);
  morvik::ShowForwarding(*state_);
  morvik::ShowInflux(*state_);
}

bool Session::WaitForLinkFrames(std::int64_t count, std::chrono::milliseconds limit) {
  return morvik::WaitForLinkFrames(count, limit, *state_, seams_);
}

void Session::MoveRecordSlider(std::int64_t position) {
  state_->presenter.MoveRecordSlider(position, state_->decoder.Records());
}

bool Session::GoToRecord(std::string_view typed) {
  const RecordStore& records = state_->decoder.Records();
  const FoundRecord found = FindRecord(typed, records);
  if (!found.record) {
    state_->presenter.ShowStatus(found.problem);
    return false;
  }
  state_->presenter.MoveRecordSlider(*found.record, records);
  // The StatusLine tells where the jump went, so that an earlier go-to's problem does not stay.
  std::string went = "go to: #" + std::to_string(*found.record);
  if (const std::string_view time = records.Timestamp(*found.record); !time.empty())
    went += " at " + std::string(time) + " UTC";
  if (!found.note.empty()) went += " (" + found.note + ")";
  state_->presenter.ShowStatus(std::move(went));
  return true;
}

void Session::ChooseChannel(int channel) {
  state_->presenter.ChooseChannel(channel, state_->decoder.Records());
}

void Session::ShowChannelAsBars(bool bars) {
  state_->presenter.ShowChannelAsBars(bars, state_->decoder.Records());
}

FilesWritten Session::OpenCatalogueEntry(FileId id) {
  return morvik::OpenCatalogueEntry(id, *state_, seams_);
}

void Session::SelectCatalogueEntry(std::optional<FileId> id) {
  morvik::SelectCatalogueEntry(id, *state_);
}

FilesWritten Session::SavePreviewedFile(const std::string& path) {
  return morvik::SavePreviewedFile(path, *state_);
}

FilesWritten Session::AssembleAllFiles() {
  return morvik::AssembleAllFiles(*state_, seams_);
}

FilesWritten Session::WriteFilledFile() {
  return morvik::WriteFilledFile(*state_);
}

FilesWritten Session::WriteFragmentDump() {
  return morvik::WriteFragmentDump(*state_);
}

FilesWritten Session::WriteCsvExport() {
  return morvik::WriteCsvExport(*state_);
}

FilesWritten Session::WriteTlmExport() {
  return morvik::WriteTlmExport(*state_);
}

FilesWritten Session::WriteMagExport() {
  return morvik::WriteMagExport(*state_);
}

FilesWritten Session::WriteAlarmExport() {
  return morvik::WriteAlarmExport(*state_);
}

FilesWritten Session::WriteInfluxExport() {
  return morvik::WriteInfluxExport(*state_);
}

FilesWritten Session::WriteDataCsvExport() {
  return morvik::WriteDataCsvExport(*state_);
}

FilesWritten Session::WriteJsonExport() {
  return morvik::WriteJsonExport(*state_);
}

FilesWritten Session::PushToInflux(std::string_view url, std::string_view database) {
  return morvik::PushToInflux(url, database, *state_, seams_);
}

FilesWritten Session::PushLiveFrames(bool live) {
  return morvik::PushLiveFrames(live, *state_);
}

void Session::ShowInfluxPush() {
  morvik::ShowInflux(*state_);
}

std::optional<std::string> Session::InfluxTargetProblem(std::string_view url,
                                                        std::string_view database) {
  return morvik::InfluxTargetProblem(url, database);
}

bool Session::CheckLimits() {
  return morvik::CheckLimits(*state_, seams_);
}

void Session::ReloadLimits() {
  morvik::ReloadLimits(*state_, seams_);
}

void Session::ShowAlarm(std::int64_t index) {
  morvik::ShowAlarm(index, *state_);
}

std::optional<std::string> Session::WriteNamedFile(
    const std::string& path, const std::function<void(std::ostream&)>& write) const {
  // Uses nothing of the session. A failure is returned as text and not put on the StatusLine, so
  // the caller has to report it.
  return morvik::WriteNamedFile(path, write);
}

void Session::TakeSnapshot(WindowCapture& capture) {
  morvik::TakeSnapshot(*state_, capture, seams_.messages);
}

void Session::ShowSignalOfCompletePass(bool completePass) {
  // The signal chart is drawn from the samples together with the records, so both are passed, as
  // in the two methods below.
  state_->presenter.ShowSignalOfCompletePass(completePass, state_->signalSamples,
                                             state_->decoder.Records());
}

void Session::ShowSignalAsBars(bool bars) {
  state_->presenter.ShowSignalAsBars(bars, state_->signalSamples, state_->decoder.Records());
}

void Session::MoveSignalOffset(int offset) {
  state_->presenter.MoveSignalOffset(offset, state_->signalSamples, state_->decoder.Records());
}

}  // namespace morvik
