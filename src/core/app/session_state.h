// Everything the program holds during a run, composed from the state each module owns.
#pragma once

#include <string>
#include <vector>

#include "app/program_folder.h"
#include "app/settings.h"
#include "decoding/frame_decoder.h"
#include "decoding/frame_state.h"
#include "decoding/record_store.h"
#include "downloads/fragment_intake.h"
#include "downloads/reassembly.h"
#include "input/signal_samples.h"
#include "text/number_format.h"
#include "view/window_model.h"

namespace morvik {

struct InputFiles {
  std::vector<std::string> inputFileList;  // sorted ignoring case
  std::string currentInputFile;            // the file most recently handed to a reader
};

struct SessionState {
  NumberFormat numberFormat;
  ProgramPaths paths;
  Settings settings;
  FrameState frame;
  RecordStore records;
  FrameDecoder decoder;
  FragmentIntake fragments;
  Reassembly reassembly;
  InputFiles inputs;
  SignalSamples signalSamples;
  WindowModel window;
};

}  // namespace morvik
