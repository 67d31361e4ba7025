// ReadKissFile: one KISS capture file from its first byte to its last. Every frame goes to the
// frame sink as it is cut out of the file; the progress runs over the file's bytes, counting the
// bytes of the frames taken, and window events run after every block read.
#pragma once

#include <string>

#include "input/frame_sink.h"
#include "input/read_problem.h"
#include "seams/work_progress.h"

namespace morvik {

// Problems: the file cannot be opened or read, a frame is longer than the frame buffer (its first
// bytes are taken).
ReadProblems ReadKissFile(const std::string& path, FrameSink& sink, WorkProgress& progress);

}  // namespace morvik
