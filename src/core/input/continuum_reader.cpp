#include "input/continuum_reader.h"

#include <cstdio>
#include <memory>
#include <string_view>
#include <variant>

#include "io/input_file.h"

namespace morvik {

namespace {

constexpr std::size_t kReadBlock = 1 << 18;

bool IsSeparator(char c) {
  return c == ',' || c == ';';
}
bool IsLineEnd(char c) {
  return c == '\r' || c == '\n';
}
bool IsControl(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return (byte < 0x20 && c != '\t') || byte == 0x7F;
}

// Cuts a stream into lines (CR, LF or CR LF end one) as it arrives, keeping of each line only its
// first two fields: a line of any length costs no more memory than the key and level it gives.
class ContinuumLineCutter {
 public:
  // line(fields, key, level, text) at every line end; fields is 1, 2 or 3 (three or more), text
  // false when the line held a control character other than the tab.
  template <typename Line>
  void Feed(std::string_view bytes, const Line& line) {
    std::size_t i = 0;
    while (i < bytes.size()) {
      const char c = bytes[i];
      if (afterReturn_) {
        afterReturn_ = false;
        if (c == '\n') {
          ++i;
          continue;  // CR LF is one line end
        }
      }
      if (IsLineEnd(c)) {
        afterReturn_ = c == '\r';
        EndLine(line);
        ++i;
        continue;
      }
      inLine_ = true;
      if (IsSeparator(c)) {
        if (fields_ < 3) ++fields_;
        ++i;
        continue;
      }
      std::size_t end = i;
      while (end < bytes.size() && !IsLineEnd(bytes[end]) && !IsSeparator(bytes[end])) {
        if (IsControl(bytes[end])) text_ = false;
        ++end;
      }
      if (fields_ == 1) key_.append(bytes.substr(i, end - i));
      if (fields_ == 2) level_.append(bytes.substr(i, end - i));
      i = end;
    }
  }

  // A last line without a line end is a line too; nothing after the final line end is.
  template <typename Line>
  void Finish(const Line& line) {
    if (inLine_) EndLine(line);
  }

  std::int64_t Lines() const { return lines_; }

 private:
  template <typename Line>
  void EndLine(const Line& line) {
    ++lines_;
    line(fields_, std::string_view(key_), std::string_view(level_), text_);
    key_.clear();
    level_.clear();
    fields_ = 1;
    text_ = true;
    inLine_ = false;
  }

  std::string key_;
  std::string level_;
  int fields_ = 1;
  bool text_ = true;
  bool inLine_ = false;
  bool afterReturn_ = false;
  std::int64_t lines_ = 0;
};

// Runs the file through a cutter block by block; between blocks, between(lines so far).
template <typename Line, typename Between>
std::optional<IoError> CutFile(std::FILE* file, const Line& line, const Between& between) {
  const auto block = std::make_unique_for_overwrite<char[]>(kReadBlock);
  ContinuumLineCutter cutter;
  errno = 0;
  for (;;) {
    const std::size_t got = std::fread(block.get(), 1, kReadBlock, file);
    cutter.Feed(std::string_view(block.get(), got), line);
    if (got < kReadBlock) break;
    between(cutter.Lines());
  }
  if (std::ferror(file)) return IoError::FromErrno(errno);
  cutter.Finish(line);
  return std::nullopt;
}

}  // namespace

ContinuumRead ReadContinuumFile(const std::string& path, SignalSamples& samples,
                                const NumberFormat& format, WorkProgress& progress) {
  ContinuumRead read;
  auto opened = OpenRegularFile(path);
  if (auto* error = std::get_if<IoError>(&opened)) {
    read.error = std::move(*error);
    return read;
  }
  std::FILE* file = std::get<OpenedFile>(opened).file.get();

  // The first pass counts the lines, the maximum of the progress; nothing is merged from a file
  // that cannot be read to its end.
  std::int64_t lines = 0;
  read.error = CutFile(
      file, [&](int, std::string_view, std::string_view, bool) { ++lines; }, [](std::int64_t) {});
  if (read.error) return read;
  progress.SetMaximum(lines);

  std::rewind(file);
  read.error = CutFile(
      file,
      [&](int fields, std::string_view key, std::string_view level, bool text) {
        if (fields < 2) {
          ++read.skipped;
        } else if (!text) {
          ++read.notText;
        } else {
          samples.Merge(key, level, format);
          ++read.merged;
        }
      },
      [&](std::int64_t linesSoFar) {
        progress.SetValue(linesSoFar);
        progress.LetPendingEventsRun();
      });
  if (lines > 0) progress.SetValue(lines);
  return read;
}

}  // namespace morvik
