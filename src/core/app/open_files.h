// Files opened each by its kind, as a drop on the window, the window's command line and
// morvik-batch's "open" give them: the kind is what the file's first bytes tell, never its name.
#pragma once

#include <string>
#include <vector>

#include "app/files_written.h"
#include "app/session_state.h"
#include "seams/seams.h"

namespace morvik {

// The KISS captures are loaded as one "Open Kiss File", or the SatNOGS exports as one "Open
// SatNOGS CSV" (whichever kind is named first), then each Continuum file with "Open Continuum
// file". One box names every file not loaded and why (an error box when one cannot be read).
FilesWritten OpenFiles(const std::vector<std::string>& paths, SessionState& state,
                       const Seams& seams);

}  // namespace morvik
