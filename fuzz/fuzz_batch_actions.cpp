// A random sequence of window actions on random files: the first bytes choose the actions and their
// arguments, the rest is the content of the file every load command opens.
#include <sstream>

#include "batch/batch_run.h"
#include "batch/batch_seams.h"
#include "fuzz_session.h"

namespace {

using morvik::batch::Action;

Action ActionOf(std::uint8_t code, std::uint8_t argument, const std::string& path) {
  switch (code % 17) {
    case 0:
      return {"open-kiss", {path}};
    case 1:
      return {"open-satnogs", {path}};
    case 2:
      return {"open-continuum", {path}};
    case 3:
      return {"open-kiss", {}};
    case 4:
      return {"slider", {std::to_string(static_cast<int>(argument) * 3 - 20)}};
    case 5:
      return {"channel", {std::to_string(argument % 45)}};
    case 6:
      return {"click", {"ChannelBarBox"}};
    case 7:
      return {"click", {"CompletePassBox"}};
    case 8:
      return {"click", {"SignalBarBox"}};
    case 9:
      return {"offset", {std::to_string(argument)}};
    case 10:
      return {"write-csv", {}};
    case 11:
      return {"write-tlm", {}};
    case 12:
      return {"write-mag", {}};
    case 13: {
      static const char* const kIds[] = {"0A1F", "0B02", "0000", "FFFF"};
      return {"open-entry", {kIds[argument % 4]}};
    }
    case 14:
      return {"assemble-all", {}};
    case 15:
      return {"write-filled", {}};
    default:
      return {"state", {}};
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace morvik;
  const std::size_t actionBytes = std::min<std::size_t>(size, 16);
  const std::string path = fuzzing::WriteInput("input.dat", data + actionBytes, size - actionBytes);
  std::ostream out(nullptr);  // the state is written and thrown away
  std::ostringstream err;
  batch::BatchMessages messages(err);
  batch::BatchDialogs dialogs;
  testing::CountingPump events;
  const Seams seams{messages, events, dialogs};
  Session session(seams, ProgramPaths{fuzzing::Workspace().Path()}, '.');
  session.StartUp();
  batch::BatchRun run(session, dialogs, messages, out, err);
  for (std::size_t i = 0; i + 1 < actionBytes; i += 2) {
    const batch::Action action = ActionOf(data[i], data[i + 1], path);
    // The state of a file announced with gigabytes holds millions of placeholder texts: right,
    // but too slow to write on every run of the fuzzer.
    if (action.name == "state" && session.State().reassembly.filledFragments.Size() > 100000) {
      continue;
    }
    run.Run(action);
  }
  return 0;
}
