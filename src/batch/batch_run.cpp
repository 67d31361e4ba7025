#include "batch/batch_run.h"

#include <algorithm>
#include <cctype>
#include <streambuf>
#include <string>

#include "batch/state_json.h"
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
  std::string id = fileId;
  for (char& c : id) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const auto& entries = session_.State().fragments.fileCatalogue.Entries();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].compare(0, 4, id) == 0 && entries[i].size() >= 4) return i;
  }
  return std::nullopt;
}

bool BatchRun::Run(const Action& action) {
  const auto& args = action.arguments;
  if (action.name == "open-kiss") {
    dialogs_.AnswerNext(args);
    session_.LoadKissFiles();
  } else if (action.name == "open-satnogs") {
    dialogs_.AnswerNext(args);
    session_.LoadSatnogsFiles();
  } else if (action.name == "open-continuum") {
    dialogs_.AnswerNext(args);
    session_.ReadContinuumFile();
  } else if (action.name == "offset") {
    session_.MoveSignalOffset(
        static_cast<int>(std::clamp<long long>(std::stoll(args.at(0)), -1, 101)));
  } else if (action.name == "slider") {
    session_.MoveRecordSlider(std::stoll(args.at(0)));
  } else if (action.name == "channel") {
    session_.ClickChannelOption(std::stoi(args.at(0)));
  } else if (action.name == "click") {
    if (args.at(0) == "ChannelBarBox") session_.ClickChannelBarBox();
    if (args.at(0) == "CompletePassBox") session_.ClickCompletePassBox();
    if (args.at(0) == "SignalBarBox") session_.ClickSignalBarBox();
  } else if (action.name == "open-entry") {
    session_.OpenCatalogueEntry(CatalogueIndex(args.at(0)));
  } else if (action.name == "assemble-all") {
    session_.AssembleAllFiles();
  } else if (action.name == "write-filled") {
    session_.WriteFilledFile();
  } else if (action.name == "write-fragment-dump") {
    session_.WriteFragmentDump();
  } else if (action.name == "write-csv") {
    session_.WriteCsvExport();
  } else if (action.name == "write-tlm") {
    session_.WriteTlmExport();
  } else if (action.name == "write-mag") {
    session_.WriteMagExport();
  } else if (action.name == "state") {
    return WriteState(args);
  }
  return true;
}

bool BatchRun::WriteState(const std::vector<std::string>& arguments) {
  if (arguments.empty()) {
    WriteStateJson(session_.State(), messages_.Shown(), out_);
    out_.flush();
    return static_cast<bool>(out_);
  }
  OutputFile file(arguments[0]);
  std::optional<IoError> error = file.Open();
  if (!error) {
    OutputFileStreamBuffer buffer(file);
    std::ostream text(&buffer);
    WriteStateJson(session_.State(), messages_.Shown(), text);
    text.flush();
    error = file.Commit();
  }
  if (error) {
    err_ << "morvik-batch: cannot write " << arguments[0] << ": " << error->description << '\n';
    return false;
  }
  return true;
}

}  // namespace morvik::batch
