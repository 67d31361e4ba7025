#include "archive/satnogs_json_reader.h"

#include <sys/stat.h>

#include <cstdio>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <variant>

#include "archive/reception_time.h"
#include "io/input_file.h"
#include "text/hex_text.h"

namespace morvik {

namespace {

constexpr std::size_t kReadBlock = 1 << 18;
constexpr std::size_t kQuotedMost = 32;  // characters of a wrong value quoted in a reason

// The characters of the document as the parser takes them, with the one bound a streaming
// parser cannot keep itself: the lexer gathers a whole text or number before it hands it over,
// so the input stops (the parser then sees its end) at the first token longer than the bound.
class GuardedInput {
 public:
  GuardedInput(std::string_view text, std::size_t mostTokenLength)
      : block_(text), mostTokenLength_(mostTokenLength) {}
  GuardedInput(std::FILE* file, const SatnogsJsonBounds& bounds, WorkProgress* progress)
      : file_(file),
        buffer_(std::make_unique_for_overwrite<char[]>(kReadBlock)),
        mostTokenLength_(bounds.mostTextLength),
        mostBytes_(bounds.mostBytes),
        progress_(progress) {}

  bool AtEnd() {
    if (stopped_) return true;
    if (at_ < block_.size()) return false;
    Refill();
    return at_ >= block_.size();
  }
  char Current() const { return block_[at_]; }
  void Advance() {
    Watch(block_[at_]);
    ++at_;
    ++position_;
  }

  // The token that stopped the input, as a reason; none when the input was not stopped.
  std::optional<std::string> Stopped() const {
    if (!stopped_) return std::nullopt;
    return std::string(inText_ ? "a text" : "a number or word") + " longer than " +
           std::to_string(mostTokenLength_) + " characters at byte " + std::to_string(position_);
  }
  std::optional<IoError> ReadError() const { return readError_; }
  std::uint64_t Position() const { return position_; }

 private:
  void Refill() {
    if (file_ == nullptr || readError_) return;
    if (position_ > mostBytes_) {  // the file grew while it was read
      readError_ = IoError{EFBIG, "it grew larger than " + std::to_string(mostBytes_ >> 20) +
                                      " MiB while it was read"};
      return;
    }
    errno = 0;
    const std::size_t got = std::fread(buffer_.get(), 1, kReadBlock, file_);
    if (got < kReadBlock && std::ferror(file_)) readError_ = IoError::FromErrno(errno);
    block_ = std::string_view(buffer_.get(), got);
    at_ = 0;
    if (progress_ != nullptr) {
      progress_->SetValue(static_cast<std::int64_t>(position_));
      progress_->LetPendingEventsRun();
    }
  }

  void Watch(char c) {
    if (inText_) {
      if (escaped_) {
        escaped_ = false;
      } else if (c == '\\') {
        escaped_ = true;
      } else if (c == '"') {
        inText_ = false;
        run_ = 0;
        return;
      }
    } else if (c == '"') {
      inText_ = true;
      run_ = 0;
      return;
    } else if (c == '{' || c == '}' || c == '[' || c == ']' || c == ':' || c == ',' || c == ' ' ||
               c == '\t' || c == '\n' || c == '\r') {
      run_ = 0;
      return;
    }
    if (++run_ >= mostTokenLength_) stopped_ = true;
  }

  std::FILE* file_ = nullptr;
  std::unique_ptr<char[]> buffer_;
  std::string_view block_;
  std::size_t at_ = 0;
  std::uint64_t position_ = 0;
  std::size_t mostTokenLength_;
  std::uint64_t mostBytes_ = 0;
  WorkProgress* progress_ = nullptr;
  std::optional<IoError> readError_;
  bool stopped_ = false;
  bool inText_ = false;
  bool escaped_ = false;
  std::size_t run_ = 0;
};

// The input as the parser's iterators; the end is an iterator without input.
class GuardedIterator {
 public:
  using iterator_category = std::input_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = char;

  GuardedIterator() = default;
  explicit GuardedIterator(GuardedInput& input) : input_(&input) {}

  char operator*() const { return input_->Current(); }
  GuardedIterator& operator++() {
    input_->Advance();
    return *this;
  }
  GuardedIterator operator++(int) {
    GuardedIterator before = *this;
    input_->Advance();
    return before;
  }
  bool operator==(const GuardedIterator& other) const { return AtEnd() == other.AtEnd(); }

 private:
  bool AtEnd() const { return input_ == nullptr || input_->AtEnd(); }

  GuardedInput* input_ = nullptr;
};

std::string Quoted(std::string_view text) {
  std::string quoted = "\"";
  quoted += text.substr(0, kQuotedMost);
  if (text.size() > kQuotedMost) quoted += "...";
  quoted += '"';
  return quoted;
}

// What a member of a result held.
enum class Held { kNothing, kNull, kText, kInteger, kOther };

struct Member {
  Held held = Held::kNothing;
  std::string text;
  std::int64_t integer = 0;
};

// The result being read; its members, as far as they matter.
struct ResultMembers {
  Member frame;
  Member timestamp;
  Member observer;
  Member stationId;
  Member observationId;
  Member appSource;

  Member* Named(std::string_view key) {
    if (key == "frame") return &frame;
    if (key == "timestamp") return &timestamp;
    if (key == "observer") return &observer;
    if (key == "station_id") return &stationId;
    if (key == "observation_id") return &observationId;
    if (key == "app_source") return &appSource;
    return nullptr;
  }
};

class PageReader {
 public:
  using json = nlohmann::json;

  PageReader(SatnogsTelemetrySink* sink, const SatnogsJsonBounds& bounds,
             SatnogsJsonReading& reading, GuardedInput& input)
      : sink_(sink), bounds_(bounds), reading_(reading), input_(input) {}

  bool null() { return Scalar(Held::kNull); }
  bool boolean(bool) { return Scalar(Held::kOther); }
  bool number_integer(json::number_integer_t value) {
    integer_ = value;
    return Scalar(Held::kInteger);
  }
  bool number_unsigned(json::number_unsigned_t value) {
    if (value > static_cast<json::number_unsigned_t>(INT64_MAX)) return Scalar(Held::kOther);
    integer_ = static_cast<std::int64_t>(value);
    return Scalar(Held::kInteger);
  }
  bool number_float(json::number_float_t, const json::string_t&) { return Scalar(Held::kOther); }
  bool string(json::string_t& value) {
    text_ = &value;
    return Scalar(Held::kText);
  }
  bool binary(json::binary_t&) { return Scalar(Held::kOther); }
  bool key(json::string_t& name) {
    key_ = name;
    return true;
  }
  bool start_object(std::size_t) { return Open(true); }
  bool end_object() { return Close(); }
  bool start_array(std::size_t) { return Open(false); }
  bool end_array() { return Close(); }
  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) {
    if (auto stopped = input_.Stopped()) {
      Refuse(*stopped);
    } else if (input_.ReadError()) {
      Refuse("it could not be read to its end");
    } else {
      Refuse("it is not JSON: it stops being so at byte " + std::to_string(position));
    }
    return false;
  }

  // After the parse: a page must have had its list of results.
  void Finish() {
    if (!reading_.refused && pageWithoutResults_) {
      Refuse("it is not a page of SatNOGS telemetry: it has no \"results\" list");
    }
  }

 private:
  enum class Place { kPage, kResults, kResult, kPassedOver };

  bool Refuse(std::string reason) {
    if (!reading_.refused) reading_.refused = std::move(reason);
    return false;
  }

  bool Open(bool object) {
    if (places_.size() >= bounds_.mostDepth) {
      return Refuse("it is nested deeper than " + std::to_string(bounds_.mostDepth) +
                    " levels at byte " + std::to_string(input_.Position()));
    }
    if (places_.empty()) {
      places_.push_back(object ? Place::kPage : Place::kResults);
      pageWithoutResults_ = object;
      return true;
    }
    switch (places_.back()) {
      case Place::kPage:
        if (key_ == "results") {
          if (object) return Refuse("its \"results\" is not a list");
          pageWithoutResults_ = false;
          places_.push_back(Place::kResults);
          return true;
        }
        break;
      case Place::kResults:
        if (!BeginResult()) return false;
        if (object) {
          members_ = ResultMembers{};
          places_.push_back(Place::kResult);
          return true;
        }
        Skip("it is not an object");
        break;
      case Place::kResult:
        if (Member* member = members_.Named(key_)) member->held = Held::kOther;
        break;
      case Place::kPassedOver:
        break;
    }
    places_.push_back(Place::kPassedOver);
    return true;
  }

  bool Close() {
    const Place closed = places_.back();
    places_.pop_back();
    if (closed == Place::kResult) EndResult();
    return true;
  }

  bool Scalar(Held held) {
    if (places_.empty()) {
      return Refuse("it is not a page of SatNOGS telemetry: it is a single value");
    }
    switch (places_.back()) {
      case Place::kPage:
        if (key_ == "results") return Refuse("its \"results\" is not a list");
        if (held == Held::kText && (key_ == "next" || key_ == "previous")) {
          (key_ == "next" ? reading_.next : reading_.previous) = *text_;
        }
        break;
      case Place::kResults:
        if (!BeginResult()) return false;
        Skip("it is not an object");
        break;
      case Place::kResult:
        if (Member* member = members_.Named(key_)) {
          member->held = held;
          if (held == Held::kText) member->text = *text_;
          if (held == Held::kInteger) member->integer = integer_;
        }
        break;
      case Place::kPassedOver:
        break;
    }
    return true;
  }

  bool BeginResult() {
    if (++resultNumber_ > bounds_.mostResults) {
      return Refuse("it has more than " + std::to_string(bounds_.mostResults) + " results");
    }
    return true;
  }

  void Skip(std::string why) {
    ++reading_.skipped;
    if (reading_.skippedReasons.size() < SatnogsJsonReading::kMostReasons) {
      reading_.skippedReasons.push_back("result " + std::to_string(resultNumber_) + ": " + why);
    }
  }

  // Why a member cannot be what it must be; empty when it can. Missing and null are allowed
  // for the optional members.
  static std::string WrongOptional(const Member& member, Held expected, std::string_view name,
                                   std::string_view what) {
    if (member.held == Held::kNothing || member.held == Held::kNull || member.held == expected)
      return {};
    return "its " + std::string(name) + " is not " + std::string(what);
  }

  void EndResult() {
    const ResultMembers& m = members_;
    if (m.frame.held == Held::kNothing) return Skip("it has no frame");
    if (m.frame.held != Held::kText) return Skip("its frame is not a text");
    if (m.timestamp.held == Held::kNothing) return Skip("it has no timestamp");
    if (m.timestamp.held != Held::kText) return Skip("its timestamp is not a text");
    for (const std::string& wrong :
         {WrongOptional(m.observer, Held::kText, "observer", "a text"),
          WrongOptional(m.stationId, Held::kInteger, "station_id", "a whole number"),
          WrongOptional(m.observationId, Held::kInteger, "observation_id", "a whole number"),
          WrongOptional(m.appSource, Held::kText, "app_source", "a text")}) {
      if (!wrong.empty()) return Skip(wrong);
    }
    const std::string& hex = m.frame.text;
    if (hex.empty()) return Skip("its frame is empty");
    if (hex.size() % 2 != 0) return Skip("its frame " + Quoted(hex) + " is not whole bytes");
    frame_.clear();
    for (std::size_t i = 0; i < hex.size(); i += 2) {
      const int high = HexDigitValue(hex[i]);
      const int low = HexDigitValue(hex[i + 1]);
      if (high < 0 || low < 0) return Skip("its frame " + Quoted(hex) + " is not hex digits");
      if (frame_.size() < kMostSatnogsFrameBytes) {
        frame_.push_back(static_cast<std::uint8_t>(high << 4 | low));
      }
    }
    const auto time = ReadReceptionTime(m.timestamp.text);
    if (!time) return Skip("its timestamp " + Quoted(m.timestamp.text) + " is not a time");
    if (hex.size() / 2 > kMostSatnogsFrameBytes) ++reading_.cutFrames;
    ++reading_.results;
    if (sink_ == nullptr) return;
    SatnogsTelemetry telemetry;
    telemetry.frame = frame_;
    telemetry.time = *time;
    if (m.observer.held == Held::kText) telemetry.observer = m.observer.text;
    if (m.stationId.held == Held::kInteger) telemetry.stationId = m.stationId.integer;
    if (m.observationId.held == Held::kInteger) telemetry.observationId = m.observationId.integer;
    if (m.appSource.held == Held::kText) telemetry.appSource = m.appSource.text;
    sink_->TakeTelemetry(telemetry);
  }

  SatnogsTelemetrySink* sink_;
  const SatnogsJsonBounds& bounds_;
  SatnogsJsonReading& reading_;
  GuardedInput& input_;
  std::vector<Place> places_;
  std::string key_;
  json::string_t* text_ = nullptr;
  std::int64_t integer_ = 0;
  ResultMembers members_;
  std::vector<std::uint8_t> frame_;
  std::int64_t resultNumber_ = 0;
  bool pageWithoutResults_ = false;
};

void Parse(GuardedInput& input, SatnogsTelemetrySink* sink, const SatnogsJsonBounds& bounds,
           SatnogsJsonReading& reading) {
  PageReader reader(sink, bounds, reading, input);
  const bool parsed = nlohmann::json::sax_parse(GuardedIterator(input), GuardedIterator(), &reader,
                                                nlohmann::json::input_format_t::json,
                                                /*strict=*/true, /*ignore_comments=*/false);
  if (input.ReadError()) {
    reading.fileError = input.ReadError();
    return;
  }
  if (parsed) reader.Finish();
  if (!parsed && !reading.refused) reading.refused = "it could not be read";
}

}  // namespace

SatnogsJsonReading ReadSatnogsJson(const std::string& path, SatnogsTelemetrySink* sink,
                                   WorkProgress& progress, const SatnogsJsonBounds& bounds) {
  SatnogsJsonReading reading;
  auto opened = OpenRegularFile(path);
  if (auto* error = std::get_if<IoError>(&opened)) {
    reading.fileError = std::move(*error);
    return reading;
  }
  const OpenedFile& file = std::get<OpenedFile>(opened);
  if (file.size > bounds.mostBytes) {
    reading.fileError =
        IoError{EFBIG, "it is larger than " + std::to_string(bounds.mostBytes >> 20) + " MiB"};
    return reading;
  }
  progress.SetMaximum(static_cast<std::int64_t>(file.size));
  progress.SetValue(0);
  GuardedInput input(file.file.get(), bounds, &progress);
  Parse(input, sink, bounds, reading);
  progress.SetValue(static_cast<std::int64_t>(file.size));
  return reading;
}

SatnogsJsonReading ReadSatnogsJsonText(std::string_view text, SatnogsTelemetrySink* sink,
                                       const SatnogsJsonBounds& bounds) {
  SatnogsJsonReading reading;
  if (text.size() > bounds.mostBytes) {
    reading.fileError =
        IoError{EFBIG, "it is larger than " + std::to_string(bounds.mostBytes >> 20) + " MiB"};
    return reading;
  }
  GuardedInput input(text, bounds.mostTextLength);
  Parse(input, sink, bounds, reading);
  return reading;
}

}  // namespace morvik
