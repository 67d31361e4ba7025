// Reassembly of an announced file from the fragments in FragmentStore.
//
// A FragmentStore entry is the fragment frame's AX.25 bytes as hex text: characters 39 to 42 hold
// the file ID, 44 to 46 the fragment number (three hex digits read as a decimal number, so fragment
// ten is sent as 010), and the payload runs from character 59 to the end. Fragments carry 192
// bytes each; fragment n belongs at offset 192 x n.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "downloads/check_lists.h"
#include "seams/event_pump.h"
#include "view/window_model.h"

namespace morvik {

inline constexpr std::int64_t kFragmentBytes = 192;
inline constexpr char kPresentFragmentMark = '\xDB';  // the full block of code page 437
inline constexpr std::string_view kHeaderFragmentNumber = "FFF";
// The fragment dump is written to the current directory.
inline constexpr const char* kFragmentDumpFile = "test_morvik_sw.txt";

struct Reassembly {
  std::string currentFileId;
  std::int64_t currentFileSize = 0;
  // "012 | 48656C6C6F": fragment number text and payload, in ascending text order, no two equal.
  std::vector<std::string> fileFragments;
  MissingFragments missingFragments;
  FilledFragments filledFragments;
  std::string fragmentMap;  // kPresentFragmentMark or "." per check number, then "|"
  std::string fragmentCountStore;
  std::string segmentCountLabel;
  std::string sizeCheckLabel;
};

// What reassembly reads and writes besides its own state.
struct ReassemblyContext {
  const std::vector<std::string>& fragmentStore;
  std::string filesFolder;  // with its final separator
  LoadProgress& loadProgress;
  std::string& statusLine;
  EventPump& events;
};

// Rebuilds CurrentFileId: collects its fragments, writes the .bin file, checks which fragments
// are present and fills the map, the missing list and the filled list.
void AssembleFile(Reassembly& reassembly, const ReassemblyContext& context);

// Double-click on a FileCatalogue entry: reassembles it, compares the .bin file's length with the
// announced size, and when they agree gives the file its announced name.
void OpenCatalogueEntry(std::string_view entry, Reassembly& reassembly,
                        const ReassemblyContext& context);

void AssembleAllFiles(const std::vector<std::string>& catalogue, Reassembly& reassembly,
                      const ReassemblyContext& context);

// FilledFragments as the file CurrentFileId_filled.bin: every fragment at its offset.
void WriteFilledFile(const Reassembly& reassembly, const std::string& filesFolder,
                     std::string& statusLine);

// FileFragments, one per line, to the given file.
void WriteFragmentDump(const Reassembly& reassembly, const std::string& path,
                       std::string& statusLine);

// "10 segments ok 1 segments missing "
std::string SegmentCountText(std::string_view okCount, std::size_t missing);

}  // namespace morvik
