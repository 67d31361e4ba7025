/*
 * Sorts the paths by kind through PlanOpening, reports those it cannot place, and hands the rest
 * to the load commands.
 */
#include "app/open_files.h"

#include "app/load_commands.h"
#include "input/input_kind.h"
#include "text/program_info.h"

namespace morvik {

FilesWritten OpenFiles(const std::vector<std::string>& paths, SessionState& state,
                       const Seams& seams) {
  const OpeningPlan plan = PlanOpening(paths);
  for (const OpeningPlan::Unopened& file : plan.unopened) {
    seams.messages.Show(kApplicationTitle, "cannot open " + file.path + ": " + file.reason,
                        MessageIcon::kError);
  }
  for (const std::string& path : plan.unknown) {
    seams.messages.Show(kApplicationTitle,
                        path + ": neither a KISS capture, a SatNOGS export nor a Continuum file",
                        MessageIcon::kInformation);
  }
  // An empty list returns before any store is reset. With both kinds present, the SatNOGS load
  // forgets the records loaded here but keeps their fragments.
  LoadKissFiles(plan.kiss, state, seams);
  const FilesWritten written = LoadSatnogsFiles(plan.satnogs, state, seams);
  for (const std::string& path : plan.continuum) ReadContinuumFile(path, state, seams);
  return written;
}

}  // namespace morvik
