// A random sequence of window actions on random files: the first bytes choose the actions and their
// arguments, the rest is the content of the file every load command opens.
#include <algorithm>
#include <chrono>
#include <sstream>
#include <vector>

#include "app/session_inspection.h"
#include "app/session_state.h"
#include "batch/batch_actions.h"
#include "batch/batch_run.h"
#include "batch/batch_seams.h"
#include "fuzz_session.h"

namespace {

using morvik::batch::Action;
using morvik::batch::ActionEntry;
using Kind = morvik::batch::ArgumentForm::Kind;

// Every action of the table can come, with arguments of its form: mostly valid ones, some at
// and beyond the ends of their range.
Action ActionOf(std::uint8_t code, std::uint8_t argument, const std::string& path) {
  std::vector<const ActionEntry*> actions;
  for (const auto& row : morvik::batch::ActionTable()) {
    for (const ActionEntry& entry : row.actions) actions.push_back(&entry);
  }
  const ActionEntry& entry = *actions[code % actions.size()];
  Action action{std::string(entry.name), {}};
  const auto& form = entry.arguments;
  switch (form.kind) {
    case Kind::kNone:
      break;
    case Kind::kFiles:
    case Kind::kOptionalFile:
      if (argument % 4 != 0) action.arguments.push_back(path);
      break;
    case Kind::kSomeFiles:
    case Kind::kFile:
      action.arguments.push_back(path);
      break;
    case Kind::kInteger: {
      const long long low = std::max(form.low, -1000LL);
      const long long high = std::min(form.high, 1000LL);
      action.arguments.push_back(std::to_string(low + argument % (high - low + 1)));
      break;
    }
    case Kind::kWord:
      action.arguments.emplace_back(form.words[argument % form.words.size()]);
      break;
    case Kind::kFileId: {
      static const char* const kIds[] = {"0A1F", "0B02", "0000", "FFFF"};
      action.arguments.emplace_back(kIds[argument % 4]);
      break;
    }
    case Kind::kLinkUrl: {
      // Links that fail at once, so that no input waits on the network.
      static const char* const kLinks[] = {"kiss-tcp://127.0.0.1:1", "agw://127.0.0.1:1",
                                           "kiss-serial:/nonexistent/ttyFuzz"};
      action.arguments.emplace_back(kLinks[argument % 3]);
      break;
    }
    case Kind::kCountAndTime:
      // No time to wait: the wait ends at once, with its box when frames are missing.
      action.arguments = {std::to_string(argument % 3), "0"};
      break;
    case Kind::kStation:
      action.arguments = {"QX0TST", "49.73145", "-8.95564"};
      if (argument % 2 != 0) action.arguments.emplace_back("312");
      break;
    case Kind::kForwardUrl:
      // Nowhere to send to on this machine: the sender keeps the frames and tries again.
      action.arguments.emplace_back(argument % 2 != 0 ? "off" : "http://127.0.0.1:1/api/");
      break;
    case Kind::kInfluxTarget:
      // A server that is not there (given up at once, see below) or a URL the push refuses.
      action.arguments = {argument % 2 != 0 ? "http://127.0.0.1:1" : "http://", "morvik"};
      break;
    case Kind::kStationAndFiles:
      action.arguments = {argument % 2 == 0 ? "OK2XYZ" : "SatNOGS", path};
      break;
    case Kind::kUtcSpan: {
      static const std::vector<std::vector<std::string>> kSpans = {
          {},
          {"2026-03-14"},
          {"2026-03-14 10:21", "2026-03-14", "10:30:59"},
          {"0100-01-01", "9999-12-31"}};
      action.arguments = kSpans[argument % kSpans.size()];
      break;
    }
  }
  return action;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace morvik;
  const std::size_t actionBytes = std::min<std::size_t>(size, 16);
  const std::string path = fuzzing::WriteInput("input.dat", data + actionBytes, size - actionBytes);
  std::ostream out(nullptr);  // the state is written and thrown away
  std::ostringstream err;
  batch::BatchMessages messages(err);
  batch::NoFileDialogs dialogs;
  testing::CountingPump events;
  const Seams seams{messages, events, dialogs};
  Session session(seams, ProgramPaths{fuzzing::Workspace().Path()}, '.');
  // A push to a server that is not there gives up at once instead of after a minute.
  AdjustState(session).influx.pushTimings = {std::chrono::milliseconds(1),
                                             std::chrono::milliseconds(0)};
  session.StartUp();
  batch::BatchRun run(session, messages, out, err);
  for (std::size_t i = 0; i + 1 < actionBytes; i += 2) {
    const batch::Action action = ActionOf(data[i], data[i + 1], path);
    run.Run(action);
  }
  return 0;
}
