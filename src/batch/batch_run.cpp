#include "batch/batch_run.h"

#include <algorithm>
#include <chrono>
#include <string>

#include "batch/state_json.h"
#include "text/station_values.h"
#include "text/utc_span.h"
#include "view/window_model.h"

namespace morvik::batch {

bool BatchRun::Run(const Action& action) {
  // The command line lets no unknown action through; one that comes otherwise does nothing.
  const ActionEntry* entry = FindAction(action.name);
  // True here counts as no error; the null test must stay first, because the right side reads
  // through entry.
  return entry == nullptr || (this->*entry->handler)(action.arguments);
}

// A script learns of a command that wrote nothing, which the window leaves at its StatusLine.
bool BatchRun::Wrote(FilesWritten written, std::string_view nothing) {
  if (written == FilesWritten::kNothing) err_ << "morvik-batch: " << nothing << '\n';
  return written == FilesWritten::kAll;
}

bool BatchRun::Open(const Arguments& files) {
  return session_.OpenFiles(files) == FilesWritten::kAll;
}

bool BatchRun::OpenKiss(const Arguments& files) {
  session_.LoadKissFiles(files);
  return true;
}

bool BatchRun::OpenSatnogs(const Arguments& files) {
  return session_.LoadSatnogsFiles(files) == FilesWritten::kAll;
}

bool BatchRun::OpenContinuum(const Arguments& file) {
  // With no argument an empty path goes to the session; front() on an empty list would be
  // undefined.
  session_.ReadContinuumFile(file.empty() ? std::string() : file.front());
  return true;
}

bool BatchRun::Import(const Arguments& files) {
  session_.ImportFiles(files);
  return true;
}

bool BatchRun::ImportAs(const Arguments& stationAndFiles) {
  // The arguments were checked before any action ran.
  session_.ImportFilesAs(std::get<std::string>(CheckImportStation(stationAndFiles.at(0))),
                         Arguments(stationAndFiles.begin() + 1, stationAndFiles.end()));
  return true;
}

bool BatchRun::OpenArchive(const Arguments& span) {
  session_.OpenArchive(std::get<UtcSpan>(ReadUtcSpan(span)));
  return true;
}

bool BatchRun::OpenPass(const Arguments& number) {
  session_.OpenPass(std::stoll(number.at(0)));
  return true;
}

bool BatchRun::ListPasses(const Arguments&) {
  session_.ListPasses();
  return true;
}

bool BatchRun::WriteReceptions(const Arguments&) {
  return Wrote(session_.WriteReceptions(),
               "write-receptions: nothing to write, no records are loaded from the archive");
}

bool BatchRun::MoveSlider(const Arguments& position) {
  session_.MoveRecordSlider(std::stoll(position.at(0)));
  return true;
}

bool BatchRun::ClickChannel(const Arguments& channel) {
  session_.ChooseChannel(std::stoi(channel.at(0)));
  return true;
}

bool BatchRun::ClickBox(const Arguments& box) {
  // A click ticks a clear box and clears a ticked one.
  const WindowModel& window = session_.Window();
  // The three tests are independent and compare with fixed words, so a word that matches none
  // changes nothing and still returns true.
  if (box.at(0) == "ChannelBarBox") session_.ShowChannelAsBars(!window.channelChart.barBox);
  if (box.at(0) == "CompletePassBox")
    session_.ShowSignalOfCompletePass(!window.signal.completePassBox);
  if (box.at(0) == "SignalBarBox") session_.ShowSignalAsBars(!window.signal.barBox);
  return true;
}

bool BatchRun::MoveOffset(const Arguments& offset) {
  // Any whole number is taken and the session holds it within 0 to 100; narrowing it first keeps
  // a huge N from overflowing the int.
  session_.MoveSignalOffset(
      static_cast<int>(std::clamp<long long>(std::stoll(offset.at(0)), -1, 101)));
  return true;
}

bool BatchRun::WriteCsv(const Arguments&) {
  return Wrote(session_.WriteCsvExport(), "write-csv: nothing to write, no recording is loaded");
}

bool BatchRun::WriteTlm(const Arguments&) {
  return Wrote(session_.WriteTlmExport(), "write-tlm: nothing to write, no recording is loaded");
}

bool BatchRun::WriteMag(const Arguments&) {
  return Wrote(session_.WriteMagExport(), "write-mag: nothing to write, no recording is loaded");
}

bool BatchRun::WriteAlarms(const Arguments&) {
  return Wrote(session_.WriteAlarmExport(),
               "write-alarms: nothing to write, no recording is loaded");
}

bool BatchRun::WriteInflux(const Arguments&) {
  return Wrote(session_.WriteInfluxExport(),
               "write-influx: nothing to write, no recording is loaded");
}

bool BatchRun::WriteDataCsv(const Arguments&) {
  return Wrote(session_.WriteDataCsvExport(),
               "write-data-csv: nothing to write, no recording is loaded");
}

bool BatchRun::WriteJson(const Arguments&) {
  return Wrote(session_.WriteJsonExport(), "write-json: nothing to write, no recording is loaded");
}

bool BatchRun::PushInflux(const Arguments& urlAndDatabase) {
  return session_.PushToInflux(urlAndDatabase.at(0), urlAndDatabase.at(1)) == FilesWritten::kAll;
}

bool BatchRun::PushInfluxLive(const Arguments& onOrOff) {
  return session_.PushLiveFrames(onOrOff.at(0) == "on") == FilesWritten::kAll;
}

bool BatchRun::CheckLimits(const Arguments&) {
  return session_.CheckLimits();
}

bool BatchRun::ReloadLimits(const Arguments&) {
  session_.ReloadLimits();
  return true;
}

bool BatchRun::OpenEntry(const Arguments& fileId) {
  const std::optional<FileId> id = ParseFileId(fileId.at(0));
  // A text that does not parse opens nothing and counts as no error; the test of id must come
  // before *id.
  return !id || session_.OpenCatalogueEntry(*id) == FilesWritten::kAll;
}

bool BatchRun::SelectEntry(const Arguments& fileId) {
  // An ID that does not parse is handed on as an empty optional instead of being skipped as in
  // OpenEntry.
  session_.SelectCatalogueEntry(ParseFileId(fileId.at(0)));
  return true;
}

bool BatchRun::SavePreview(const Arguments& file) {
  if (file.empty()) return true;
  return session_.SavePreviewedFile(file.front()) == FilesWritten::kAll;
}

bool BatchRun::AssembleAll(const Arguments&) {
  return session_.AssembleAllFiles() == FilesWritten::kAll;
}

bool BatchRun::WriteFilled(const Arguments&) {
  return Wrote(session_.WriteFilledFile(),
               "write-filled: nothing to write, no file is reassembled");
}

bool BatchRun::WriteFragmentDump(const Arguments&) {
  return session_.WriteFragmentDump() == FilesWritten::kAll;
}

bool BatchRun::Connect(const Arguments& url) {
  return session_.ConnectLink(url.at(0)) == FilesWritten::kAll;
}

bool BatchRun::WaitFrames(const Arguments& countAndSeconds) {
  constexpr long long kDefaultSeconds = 30;
  // The second argument is optional: "5" waits with 30 seconds, "5 2" with 2.
  const long long seconds =
      countAndSeconds.size() > 1 ? std::stoll(countAndSeconds[1]) : kDefaultSeconds;
  session_.WaitForLinkFrames(std::stoll(countAndSeconds.at(0)), std::chrono::seconds(seconds));
  return true;
}

bool BatchRun::SetStation(const Arguments& callsignAndPosition) {
  // The arguments were checked before any action ran.
  const auto number = [](const Checked<double>& checked) { return std::get<double>(checked); };
  const std::optional<double> altitude =
      callsignAndPosition.size() > 3 ? std::optional(number(CheckAltitude(callsignAndPosition[3])))
                                     : std::nullopt;
  return session_.SetStationPosition(std::get<std::string>(CheckCallsign(callsignAndPosition[0])),
                                     number(CheckLatitude(callsignAndPosition[1])),
                                     number(CheckLongitude(callsignAndPosition[2])),
                                     altitude) == FilesWritten::kAll;
}

bool BatchRun::SetNorad(const Arguments& number) {
  return session_.SetNorad(std::stoll(number.at(0))) == FilesWritten::kAll;
}

bool BatchRun::Forward(const Arguments& urlOrOff) {
  const std::string& url = urlOrOff.at(0);
  return session_.SetForwardUrl(url == "off" ? std::string()
                                             : std::get<std::string>(CheckForwardUrl(url))) ==
         FilesWritten::kAll;
}

bool BatchRun::ForwardLoaded(const Arguments&) {
  session_.ForwardLoadedFrames();
  return true;
}

bool BatchRun::WaitForwarded(const Arguments& seconds) {
  session_.WaitUntilForwarded(std::chrono::seconds(std::stoll(seconds.at(0))));
  return true;
}

bool BatchRun::SetOrbitElements(const Arguments& file) {
  return session_.SetOrbitElements(file.at(0)) == FilesWritten::kAll;
}

bool BatchRun::PassesAhead(const Arguments& hours) {
  const auto now =
      std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch());
  session_.ShowPassesAhead(now.count(), static_cast<double>(std::stoll(hours.at(0))));
  return true;
}

bool BatchRun::Reconnect(const Arguments&) {
  session_.ReconnectLink();
  return true;
}

bool BatchRun::Disconnect(const Arguments&) {
  session_.DisconnectLink();
  return true;
}

bool BatchRun::WriteState(const Arguments& arguments) {
  session_.ShowForwarding();
  session_.ShowInfluxPush();
  if (arguments.empty()) {
    WriteStateJson(session_.Window(), session_.Stores(), messages_.Shown(), out_);
    out_.flush();
    return static_cast<bool>(out_);
  }
  const std::optional<std::string> problem =
      session_.WriteNamedFile(arguments[0], [this](std::ostream& text) {
        WriteStateJson(session_.Window(), session_.Stores(), messages_.Shown(), text);
      });
  if (problem) {
    err_ << "morvik-batch: " << *problem << '\n';
    return false;
  }
  return true;
}

}  // namespace morvik::batch
