// Files given on the command line or dropped on the window, sorted by their kind as their first
// bytes tell it.
#pragma once

#include <QStringList>
#include <string>
#include <vector>

namespace morvik::gui {

struct LoadPlan {
  std::vector<std::string> kiss;       // loaded together, as "Open Kiss File" would
  std::vector<std::string> satnogs;    // loaded together, as "Open SatNOGS CSV" would
  std::vector<std::string> continuum;  // one "Open Continuum file" each
  QStringList unknown;                 // read, but neither kind
  struct Unopened {
    QString path;
    QString reason;  // why it cannot be opened, as the system says it
  };
  std::vector<Unopened> unopened;

  bool Empty() const {
    return kiss.empty() && satnogs.empty() && continuum.empty() && unknown.isEmpty() &&
           unopened.empty();
  }
};

inline constexpr qint64 kKindProbeBytes = 64 * 1024;

// Reads the first 64 KiB of every file to tell its kind. Only regular files are opened, so a
// FIFO or a device named by mistake never makes the window wait.
LoadPlan PlanLoads(const QStringList& paths);

}  // namespace morvik::gui
