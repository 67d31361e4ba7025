#include "downloads/reassembly.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <unordered_map>

#include "downloads/announced_name.h"
#include "io/output_file.h"
#include "text/number_format.h"

namespace morvik {

namespace {

constexpr std::string_view kEntrySeparator = " | ";
constexpr std::size_t kFileIdAt = 38;          // characters 39 to 42
constexpr std::size_t kFragmentNumberAt = 43;  // characters 44 to 46
constexpr std::size_t kPayloadAt = 58;         // character 59 on
constexpr std::size_t kPayloadTextAt = 6;      // a FileFragments entry's payload: character 7 on

std::string_view Mid(std::string_view text, std::size_t at,
                     std::size_t count = std::string_view::npos) {
  return at < text.size() ? text.substr(at, count) : std::string_view();
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return 0;
}

// One byte per pair of hex digits.
void AppendBytes(std::string_view hex, std::string& out) {
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    out += static_cast<char>(HexValue(hex[i]) << 4 | HexValue(hex[i + 1]));
  }
}

std::string Placeholder(std::int64_t checkNumber) {
  std::string number = IntegerText(checkNumber);
  if (number.size() < 3) number.insert(0, 3 - number.size(), '0');
  return number + std::string(kEntrySeparator) +
         std::string(static_cast<std::size_t>(2 * kFragmentBytes), '0');
}

void EnsureFolder(const std::string& folder) {
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
}

// Writes a file through a temporary name; the StatusLine tells of a failure.
void WriteFileOrSay(const std::string& path, std::string_view bytes, std::string& statusLine) {
  if (const auto error = WriteWholeFile(path, bytes)) {
    statusLine = "cannot write " + path + ": " + error->description;
  }
}

void CollectFragments(Reassembly& reassembly, const ReassemblyContext& context) {
  std::set<std::string> collected;  // text order, no two equal
  LoadProgress& progress = context.loadProgress;
  progress.visible = true;
  progress.maximum = static_cast<std::int64_t>(context.fragmentStore.size());
  std::int64_t i = 0;
  for (const std::string& entry : context.fragmentStore) {
    progress.value = i++;
    const std::string_view e(entry);
    if (Mid(e, kFileIdAt, 4) != reassembly.currentFileId) continue;
    const std::string_view number = Mid(e, kFragmentNumberAt, 3);
    if (number == kHeaderFragmentNumber) continue;
    std::string candidate(number);
    candidate += kEntrySeparator;
    candidate += Mid(e, kPayloadAt);
    collected.insert(std::move(candidate));
  }
  progress.visible = false;
  reassembly.fileFragments.assign(collected.begin(), collected.end());
}

void CheckFragments(Reassembly& reassembly, const ReassemblyContext& context) {
  // The first FileFragments entry of each fragment number, its three characters read as decimal.
  std::unordered_map<std::int64_t, std::size_t> firstOfNumber;
  for (std::size_t i = 0; i < reassembly.fileFragments.size(); ++i) {
    const double number = ReadDecimalNumber(Mid(reassembly.fileFragments[i], 0, 3));
    firstOfNumber.try_emplace(static_cast<std::int64_t>(number), i);
  }
  const std::int64_t size = reassembly.currentFileSize > 0 ? reassembly.currentFileSize : 0;
  const std::int64_t checkNumbers = (size + kFragmentBytes - 1) / kFragmentBytes;
  LoadProgress& progress = context.loadProgress;
  progress.visible = true;
  progress.maximum = checkNumbers > 0 ? checkNumbers - 1 : 0;
  reassembly.fragmentMap.clear();
  reassembly.fragmentMap.reserve(static_cast<std::size_t>(checkNumbers) + 1);
  const std::int64_t numbered = std::min(checkNumbers, kFirstUnnumberedFragment);
  for (std::int64_t n = 0; n < numbered; ++n) {
    progress.value = n;
    context.events.LetPendingEventsRun();
    const auto found = firstOfNumber.find(n);
    if (found != firstOfNumber.end()) {
      reassembly.fragmentMap += kPresentFragmentMark;
      reassembly.filledFragments.AppendFound(reassembly.fileFragments[found->second]);
    } else {
      reassembly.fragmentMap += '.';
      reassembly.missingFragments.push_back(n);
      reassembly.filledFragments.AppendPlaceholder();
    }
  }
  if (checkNumbers > numbered) {
    // No fragment number reaches these: all of them are missing.
    reassembly.fragmentMap.append(static_cast<std::size_t>(checkNumbers - numbered), '.');
    reassembly.missingFragments.AppendRange(numbered, checkNumbers);
    reassembly.filledFragments.AppendPlaceholders(checkNumbers - numbered);
    progress.value = checkNumbers - 1;
    context.events.LetPendingEventsRun();
  }
  reassembly.segmentCountLabel =
      SegmentCountText(reassembly.fragmentCountStore, reassembly.missingFragments.size());
  progress.visible = false;
  reassembly.fragmentMap += '|';
}

}  // namespace

std::string FilledFragments::Entry(std::size_t i) const {
  const std::int32_t slot = i < slots_.size() ? slots_[i] : -1;
  return slot >= 0 ? found_[static_cast<std::size_t>(slot)]
                   : Placeholder(static_cast<std::int64_t>(i));
}

std::string SegmentCountText(std::string_view okCount, std::size_t missing) {
  return std::string(okCount) + " segments ok " + std::to_string(missing) + " segments missing ";
}

void AssembleFile(Reassembly& reassembly, const ReassemblyContext& context) {
  reassembly.fileFragments.clear();
  reassembly.filledFragments.Clear();
  CollectFragments(reassembly, context);

  std::string bytes;
  for (const std::string& entry : reassembly.fileFragments)
    AppendBytes(Mid(entry, kPayloadTextAt), bytes);
  EnsureFolder(context.filesFolder);
  WriteFileOrSay(context.filesFolder + reassembly.currentFileId + ".bin", bytes,
                 context.statusLine);

  reassembly.fragmentCountStore = std::to_string(reassembly.fileFragments.size());
  CheckFragments(reassembly, context);
}

namespace {

// Steps shared by a double-click and "auto generate": take the entry's ID and size, reassemble.
// Returns the entry's base name.
std::string AssembleEntry(std::string_view entry, Reassembly& reassembly,
                          const ReassemblyContext& context) {
  const std::size_t first = entry.find(kEntrySeparator);
  const std::size_t second = first == std::string_view::npos
                                 ? first
                                 : entry.find(kEntrySeparator, first + kEntrySeparator.size());
  reassembly.currentFileId = std::string(entry.substr(0, first));
  std::string baseName;
  std::string_view sizeText;
  if (first != std::string_view::npos) {
    const std::size_t nameAt = first + kEntrySeparator.size();
    baseName = std::string(
        entry.substr(nameAt, second == std::string_view::npos ? second : second - nameAt));
    if (second != std::string_view::npos) sizeText = entry.substr(second + kEntrySeparator.size());
  }
  reassembly.currentFileSize = RoundHalfEven(ReadDecimalNumber(sizeText)).value_or(0);
  reassembly.missingFragments.clear();
  AssembleFile(reassembly, context);
  return baseName;
}

}  // namespace

void OpenCatalogueEntry(std::string_view entry, Reassembly& reassembly,
                        const ReassemblyContext& context) {
  const std::string baseName = AssembleEntry(entry, reassembly, context);
  const std::string binName = reassembly.currentFileId + ".bin";
  std::error_code ec;
  const auto length = std::filesystem::file_size(context.filesFolder + binName, ec);
  if (ec) {
    reassembly.sizeCheckLabel =
        "Filesize unknown: " + binName + " cannot be read (" + ec.message() + ")";
    return;
  }
  const auto actual = static_cast<std::int64_t>(length);
  if (actual != reassembly.currentFileSize) {
    reassembly.sizeCheckLabel = "Filesize WRONG :-(  -> " + std::to_string(actual) + " bytes <-> " +
                                std::to_string(reassembly.currentFileSize) + " bytes";
    return;
  }
  reassembly.sizeCheckLabel = "Filesize OK :-)";
  if (const auto whyNot = RenameToAnnouncedName(context.filesFolder, binName, baseName)) {
    context.statusLine = binName + " keeps its name: " + *whyNot;
  }
}

void AssembleAllFiles(const std::vector<std::string>& catalogue, Reassembly& reassembly,
                      const ReassemblyContext& context) {
  const std::vector<std::string> entries = catalogue;  // the entries as the command started
  for (const std::string& entry : entries) AssembleEntry(entry, reassembly, context);
}

void WriteFilledFile(const Reassembly& reassembly, const std::string& filesFolder,
                     std::string& statusLine) {
  if (reassembly.currentFileId.empty()) return;  // no file has been reassembled yet
  EnsureFolder(filesFolder);
  const std::string path = filesFolder + reassembly.currentFileId + "_filled.bin";
  OutputFile file(path);
  if (const auto error = file.Open()) {
    statusLine = "cannot write " + path + ": " + error->description;
    return;
  }
  // Every check number's 192 bytes at offset 192 x its number; the file ends at the announced
  // size. What follows the last fragment found is zeros, which the file gets without writing them.
  const std::int64_t size = std::max<std::int64_t>(reassembly.currentFileSize, 0);
  const std::size_t written =
      std::min<std::size_t>(reassembly.filledFragments.FoundThrough(),
                            static_cast<std::size_t>((size + kFragmentBytes - 1) / kFragmentBytes));
  std::string bytes;
  for (std::size_t i = 0; i < written; ++i) {
    const std::string entry = reassembly.filledFragments.Entry(i);
    const std::size_t separator = entry.find(kEntrySeparator);
    bytes.clear();
    if (separator != std::string::npos) {
      AppendBytes(Mid(entry, separator + kEntrySeparator.size()), bytes);
    }
    const std::int64_t left = size - static_cast<std::int64_t>(i) * kFragmentBytes;
    bytes.resize(static_cast<std::size_t>(std::min(left, kFragmentBytes)), '\0');
    file.Write(bytes);
  }
  file.ExtendWithZerosTo(static_cast<std::uintmax_t>(size));
  if (const auto error = file.Commit())
    statusLine = "cannot write " + path + ": " + error->description;
}

void WriteFragmentDump(const Reassembly& reassembly, const std::string& path,
                       std::string& statusLine) {
  std::string text;
  for (const std::string& entry : reassembly.fileFragments) {
    text += entry;
    text += "\r\n";
  }
  WriteFileOrSay(path, text, statusLine);
}

}  // namespace morvik
