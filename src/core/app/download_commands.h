// The commands of the images/files tab: a double-click on a catalogue entry reassembles its file
// and checks it, "auto generate" reassembles every announced file, and the filled file and the
// fragment dump of the file reassembled last.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "app/files_written.h"
#include "app/session_state.h"
#include "seams/seams.h"

namespace morvik {

// A double-click on FileCatalogue entry index; none: no entry chosen.
FilesWritten OpenCatalogueEntry(std::optional<std::size_t> index, SessionState& state,
                                const Seams& seams);
// A single click on FileCatalogue entry index: its file is previewed; none: nothing is.
void SelectCatalogueEntry(std::optional<std::size_t> index, SessionState& state);
// The previewed file as it is now, gaps zero-filled, to path.
FilesWritten SavePreviewedFile(const std::string& path, SessionState& state);
// The preview after frames arrived (FollowPreview) or after a load started the fragments over.
void FollowPreview(SessionState& state);
void RetakePreview(SessionState& state);
FilesWritten AssembleAllFiles(SessionState& state, const Seams& seams);
FilesWritten WriteFilledFile(SessionState& state);
FilesWritten WriteFragmentDump(SessionState& state);

}  // namespace morvik
