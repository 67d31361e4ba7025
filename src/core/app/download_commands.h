// The commands of the images/files tab: a double-click on a catalogue entry reassembles its file
// and checks it, "auto generate" reassembles every announced file, and the filled file and the
// fragment dump of the file reassembled last.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "app/files_written.h"
#include "app/session_state.h"
#include "downloads/file_id.h"
#include "seams/seams.h"

namespace morvik {

// A double-click on the FileCatalogue entry of a file ID; an ID the catalogue does not list
// chooses nothing.
FilesWritten OpenCatalogueEntry(FileId id, SessionState& state, const Seams& seams);
// A single click on the FileCatalogue entry of a file ID: its file is previewed; none, or an ID
// the catalogue does not list: nothing is.
void SelectCatalogueEntry(std::optional<FileId> id, SessionState& state);
// The previewed file as it is now, gaps zero-filled, to path.
FilesWritten SavePreviewedFile(const std::string& path, SessionState& state);
// The preview after frames arrived (FollowPreview: shown again when its file changed or another
// file was announced under an ID) or after a load started the fragments over.
void FollowPreview(SessionState& state, bool anotherFileAnnounced);
void RetakePreview(SessionState& state);
FilesWritten AssembleAllFiles(SessionState& state, const Seams& seams);
FilesWritten WriteFilledFile(SessionState& state);
FilesWritten WriteFragmentDump(SessionState& state);

}  // namespace morvik
