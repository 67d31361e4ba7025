// ReadSatnogsCsv: one export of the SatNOGS network, a text with one received frame per line:
// the reception time in characters 1 to 19, a separator, and from character 21 the AX.25 frame as
// hex digits. Exports of the SatNOGS database add "|observation id|station" after the frame; the
// hex part ends at the first "|" from character 21 on.
//
// Lines are examined from the last to the first (the network exports newest first). A line whose
// hex part begins with the header of Morvik-1's frames is accepted; every other line is rejected,
// counted and written to bad_lines.txt. Every line goes to the frame sink with its time, a rejected
// one marked as such; window events run after every accepted line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "input/frame_sink.h"
#include "input/read_problem.h"
#include "io/output_file.h"
#include "seams/work_progress.h"

namespace morvik {

inline constexpr std::string_view kSatnogsExpectedHeader = "86A24040404060A2B072B4B400E103F0";

// The rejected lines of one "Open SatNOGS CSV" command, over all its files.
struct SatnogsTally {
  std::int64_t rejected = 0;
  std::int64_t total = 0;          // lines examined or about to be examined
  OutputFile* badLines = nullptr;  // bad_lines.txt, when it could be created
};

// Problems: the file cannot be opened or read, a line's frame is longer than the frame buffer
// (its first bytes are taken).
ReadProblems ReadSatnogsCsv(const std::string& path, FrameSink& sink, SatnogsTally& tally,
                            WorkProgress& progress);

}  // namespace morvik
