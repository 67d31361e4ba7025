/*
 * Carries out the catalogue and preview commands on the shared session: the reassembly writes and
 * checks files, the preview holds the chosen one, and the presenter shows the outcome. Assembly
 * runs under a CommandProgress, which lets window events run meanwhile. A failed write is reported
 * twice, as a status text for the user and as kNotAll for the caller, while a command that finds
 * nothing to write returns kAll.
 */
#include "app/download_commands.h"

#include <vector>

#include "app/command_progress.h"
#include "downloads/announced_name.h"
#include "downloads/fragments_by_file.h"
#include "view/downloads_view.h"

namespace morvik {

namespace {

FilesWritten Assemble(const CatalogueEntry& entry, const FragmentsByFile& fragments,
                      SessionState& state, WorkProgress& progress) {
  const FileWritten written =
      state.reassembly.Assemble(entry, fragments, state.paths.FilesFolder(), progress);
  if (!written.error) return FilesWritten::kAll;
  state.presenter.ShowStatus(CannotWriteText(written.path, written.error->description));
  return FilesWritten::kNotAll;
}

}  // namespace

FilesWritten OpenCatalogueEntry(FileId id, SessionState& state, const Seams& seams) {
  const FileCatalogue& catalogue = state.fragments.Catalogue();
  const std::optional<std::size_t> index = catalogue.IndexOf(id);
  if (!index) return FilesWritten::kAll;
  // Copied, not referenced: the entry stays usable even if events run during the assembly change
  // the catalogue.
  const CatalogueEntry entry = catalogue.Entries()[*index];
  CommandProgress progress(state, seams.events);
  const FilesWritten written =
      Assemble(entry, FragmentsByFile(state.fragments.Store()), state, progress);
  const std::string folder = state.paths.FilesFolder();
  // Has to run before LastSizeCheck is read, as both reads below dereference its result untested.
  // A value here is the reason the file keeps its ID.bin name.
  const auto why = state.reassembly.CheckSize(entry, folder);
  if (why)
    state.presenter.ShowStatus(KeepsItsNameText(state.reassembly.LastSizeCheck()->binName, *why));
  // Where the file now is: under its announced name once its size proved right, else ID.bin.
  std::string path;
  // After a failed write path stays empty, and that is what the presenter gets.
  if (written == FilesWritten::kAll) {
    const SizeCheck& check = *state.reassembly.LastSizeCheck();
    const SafeName announced = SafeFileName(entry.baseName);
    // The announced name needs all three: the right size, no reason to keep the old name, and a
    // name SafeFileName accepts. Folder and name are joined without a separator, so the folder has
    // to end with one.
    path = folder + (check.result == SizeCheck::Result::kRight && !why && announced.name
                         ? *announced.name
                         : check.binName);
  }
  state.presenter.ShowReassembledFile(std::move(path));
  state.presenter.ShowDownloads(state.fragments, state.reassembly);
  // The boxes describe the file being examined, not the latest announcement.
  state.presenter.ShowEntryAnnouncement(state.fragments, entry.id);
  return written;
}

void SelectCatalogueEntry(std::optional<FileId> id, SessionState& state) {
  const FileCatalogue& catalogue = state.fragments.Catalogue();
  // No ID and an unlisted ID both end in Forget, and the preview is redrawn either way so that the
  // former file does not stay on view.
  const std::optional<std::size_t> index = id ? catalogue.IndexOf(*id) : std::nullopt;
  if (index)
    state.preview.Choose(catalogue.Entries()[*index], state.fragments);
  else
    state.preview.Forget();
  state.presenter.ShowPreview(state.preview, state.fragments, state.paths.FilesFolder());
}

FilesWritten SavePreviewedFile(const std::string& path, SessionState& state) {
  const auto& file = state.preview.File();
  if (!file) {
    state.presenter.ShowStatus("no file is chosen: click an entry of the catalogue first");
    return FilesWritten::kAll;
  }
  if (const auto error = state.preview.WriteTo(path)) {
    state.presenter.ShowStatus(CannotWriteText(path, error->description));
    return FilesWritten::kNotAll;
  }
  state.presenter.ShowStatus(SavedFileText(*file, path));
  return FilesWritten::kAll;
}

void FollowPreview(SessionState& state) {
  // Redraws only when Follow reports a change, so this can be called after every batch of frames.
  if (state.preview.Follow(state.fragments))
    state.presenter.ShowPreview(state.preview, state.fragments, state.paths.FilesFolder());
}

void RetakePreview(SessionState& state) {
  state.preview.Retake(state.fragments);
  state.presenter.ShowPreview(state.preview, state.fragments, state.paths.FilesFolder());
}

FilesWritten AssembleAllFiles(SessionState& state, const Seams& seams) {
  // A copy for the same reason as in OpenCatalogueEntry: events run inside the loop.
  const std::vector<CatalogueEntry> entries = state.fragments.Catalogue().Entries();
  // Grouped once and shared by every entry, so fragments stored during the run may not be seen.
  const FragmentsByFile fragments(state.fragments.Store());
  CommandProgress progress(state, seams.events);
  FilesWritten written = FilesWritten::kAll;
  for (const CatalogueEntry& entry : entries) {
    if (Assemble(entry, fragments, state, progress) == FilesWritten::kNotAll) {
      // One failure marks the whole run but does not end it: if the second of three files fails,
      // the third is still tried and the result is kNotAll.
      written = FilesWritten::kNotAll;
    }
  }
  state.presenter.ShowDownloads(state.fragments, state.reassembly);
  return written;
}

FilesWritten WriteFilledFile(SessionState& state) {
  const auto written = state.reassembly.WriteFilledFile(state.paths.FilesFolder());
  // An empty result means there was no filled file to write, which counts as success like a write
  // without error.
  if (!written || !written->error) return FilesWritten::kAll;
  state.presenter.ShowStatus(CannotWriteText(written->path, written->error->description));
  return FilesWritten::kNotAll;
}

FilesWritten WriteFragmentDump(SessionState& state) {
  const auto error = state.reassembly.WriteFragmentDump(kFragmentDumpFile);
  if (!error) return FilesWritten::kAll;
  state.presenter.ShowStatus(CannotWriteText(kFragmentDumpFile, error->description));
  return FilesWritten::kNotAll;
}

}  // namespace morvik
