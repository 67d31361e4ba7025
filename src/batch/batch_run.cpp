#include "batch/batch_run.h"

#include <algorithm>
#include <streambuf>
#include <string>

#include "app/session_state.h"
#include "batch/state_json.h"
#include "downloads/file_id.h"
#include "io/io_error.h"
#include "io/output_file.h"

namespace morvik::batch {

namespace {

// Lets a stream write into an OutputFile, so that the state goes to the file as it is made.
class OutputFileStreamBuffer final : public std::streambuf {
 public:
  explicit OutputFileStreamBuffer(OutputFile& file) : file_(file) {}

 protected:
  std::streamsize xsputn(const char* text, std::streamsize count) override {
    file_.Write(std::string_view(text, static_cast<std::size_t>(count)));
    return count;
  }
  int_type overflow(int_type c) override {
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      const char byte = traits_type::to_char_type(c);
      file_.Write(std::string_view(&byte, 1));
    }
    return traits_type::not_eof(c);
  }

 private:
  OutputFile& file_;
};

}  // namespace

std::optional<std::size_t> BatchRun::CatalogueIndex(const std::string& fileId) const {
  const auto id = ParseFileId(fileId);
  if (!id) return std::nullopt;
  return session_.State().fragments.Catalogue().IndexOf(*id);
}

bool BatchRun::Run(const Action& action) {
  // The command line lets no unknown action through; one that comes otherwise does nothing.
  const ActionEntry* entry = FindAction(action.name);
  return entry == nullptr || (this->*entry->handler)(action.arguments);
}

bool BatchRun::OpenKiss(const Arguments& files) {
  dialogs_.AnswerNext(files);
  session_.LoadKissFiles();
  return true;
}

bool BatchRun::OpenSatnogs(const Arguments& files) {
  dialogs_.AnswerNext(files);
  return session_.LoadSatnogsFiles() == FilesWritten::kAll;
}

bool BatchRun::OpenContinuum(const Arguments& files) {
  dialogs_.AnswerNext(files);
  session_.ReadContinuumFile();
  return true;
}

bool BatchRun::MoveSlider(const Arguments& position) {
  session_.MoveRecordSlider(std::stoll(position.at(0)));
  return true;
}

bool BatchRun::ClickChannel(const Arguments& channel) {
  session_.ClickChannelOption(std::stoi(channel.at(0)));
  return true;
}

bool BatchRun::ClickBox(const Arguments& box) {
  if (box.at(0) == "ChannelBarBox") session_.ClickChannelBarBox();
  if (box.at(0) == "CompletePassBox") session_.ClickCompletePassBox();
  if (box.at(0) == "SignalBarBox") session_.ClickSignalBarBox();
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
  return session_.WriteCsvExport() == FilesWritten::kAll;
}

bool BatchRun::WriteTlm(const Arguments&) {
  return session_.WriteTlmExport() == FilesWritten::kAll;
}

bool BatchRun::WriteMag(const Arguments&) {
  return session_.WriteMagExport() == FilesWritten::kAll;
}

bool BatchRun::WriteAlarms(const Arguments&) {
  return session_.WriteAlarmExport() == FilesWritten::kAll;
}

bool BatchRun::CheckLimits(const Arguments&) {
  return session_.CheckLimits();
}

bool BatchRun::ReloadLimits(const Arguments&) {
  session_.ReloadLimits();
  return true;
}

bool BatchRun::OpenEntry(const Arguments& fileId) {
  return session_.OpenCatalogueEntry(CatalogueIndex(fileId.at(0))) == FilesWritten::kAll;
}

bool BatchRun::SelectEntry(const Arguments& fileId) {
  session_.SelectCatalogueEntry(CatalogueIndex(fileId.at(0)));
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
  return session_.WriteFilledFile() == FilesWritten::kAll;
}

bool BatchRun::WriteFragmentDump(const Arguments&) {
  return session_.WriteFragmentDump() == FilesWritten::kAll;
}

bool BatchRun::Connect(const Arguments& url) {
  return session_.ConnectLink(url.at(0)) == FilesWritten::kAll;
}

bool BatchRun::WaitFrames(const Arguments& countAndSeconds) {
  constexpr long long kDefaultSeconds = 30;
  const long long seconds =
      countAndSeconds.size() > 1 ? std::stoll(countAndSeconds[1]) : kDefaultSeconds;
  session_.WaitForLinkFrames(std::stoll(countAndSeconds.at(0)), std::chrono::seconds(seconds));
  return true;
}

bool BatchRun::Disconnect(const Arguments&) {
  session_.DisconnectLink();
  return true;
}

bool BatchRun::WriteState(const Arguments& arguments) {
  if (arguments.empty()) {
    WriteStateJson(session_.State(), messages_.Shown(), out_);
    out_.flush();
    return static_cast<bool>(out_);
  }
  // The user names the file as for a shell's ">": /dev/null or a FIFO stays what it is.
  OutputFile file(arguments[0], ExistingTarget::kFollowed);
  std::optional<IoError> error = file.Open();
  if (!error) {
    OutputFileStreamBuffer buffer(file);
    std::ostream text(&buffer);
    WriteStateJson(session_.State(), messages_.Shown(), text);
    text.flush();
    error = file.Commit();
  }
  if (error) {
    err_ << "morvik-batch: " << CannotWriteText(arguments[0], error->description) << '\n';
    return false;
  }
  return true;
}

}  // namespace morvik::batch
