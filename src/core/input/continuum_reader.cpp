#include "input/continuum_reader.h"

#include <string_view>
#include <variant>
#include <vector>

#include "io/input_file.h"
#include "text/lines.h"

namespace morvik {

namespace {

// Merges every line; returns how many lines had fewer than two fields.
std::int64_t MergeLines(const std::vector<std::string_view>& lines, SignalSamples& samples,
                        const NumberFormat& format) {
  std::int64_t skipped = 0;
  std::string line;
  for (const std::string_view text : lines) {
    line.assign(text);
    for (char& c : line) {
      if (c == ',') c = ';';
    }
    const std::size_t first = line.find(';');
    if (first == std::string::npos) {
      ++skipped;
      continue;
    }
    const std::size_t second = line.find(';', first + 1);
    const std::string_view fields(line);
    samples.Merge(fields.substr(0, first),
                  fields.substr(first + 1, second == std::string::npos ? std::string::npos
                                                                       : second - first - 1),
                  format);
  }
  return skipped;
}

}  // namespace

ContinuumRead ReadContinuumFile(const std::string& path, SignalSamples& samples,
                                const NumberFormat& format, WorkProgress& progress) {
  ContinuumRead read;
  auto content = ReadWholeFile(path);
  if (const auto* error = std::get_if<IoError>(&content)) {
    read.error = *error;
    return read;
  }
  const auto lines = SplitLines(std::get<FileContent>(content).View(), LineEnds::kLineFeedOrReturn);
  progress.SetMaximum(static_cast<std::int64_t>(lines.size()));
  read.skipped = MergeLines(lines, samples, format);
  if (!lines.empty()) progress.SetValue(static_cast<std::int64_t>(lines.size()));
  return read;
}

}  // namespace morvik
