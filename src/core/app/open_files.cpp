#include "app/open_files.h"

#include "app/load_commands.h"
#include "input/input_kind.h"
#include "text/program_info.h"

namespace morvik {

FilesWritten OpenFiles(const std::vector<std::string>& paths, SessionState& state,
                       const Seams& seams) {
  const OpeningPlan plan = PlanOpening(paths);
  if (!plan.notLoaded.empty()) {
    std::string text;
    bool unreadable = false;
    for (const OpeningPlan::NotLoaded& file : plan.notLoaded) {
      if (!text.empty()) text += '\n';
      text += file.reason;
      unreadable = unreadable || file.unreadable;
    }
    seams.messages.Show(kApplicationTitle, text,
                        unreadable ? MessageIcon::kError : MessageIcon::kInformation);
  }
  FilesWritten written = FilesWritten::kAll;
  if (!plan.kiss.empty()) LoadKissFiles(plan.kiss, state, seams);
  if (!plan.satnogs.empty()) written = LoadSatnogsFiles(plan.satnogs, state, seams);
  for (const std::string& path : plan.continuum) ReadContinuumFile(path, state, seams);
  return written;
}

}  // namespace morvik
