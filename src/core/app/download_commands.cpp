#include "app/download_commands.h"

#include <vector>

#include "app/command_progress.h"
#include "downloads/announced_name.h"
#include "downloads/fragments_by_file.h"
#include "view/downloads_view.h"

namespace morvik {

namespace {

// The preview after its file changed or was chosen; a complete file shows its digest check too.
void ShowChosenFile(SessionState& state) {
  state.presenter.ShowPreview(state.preview, state.fragments, state.paths.FilesFolder());
  if (const auto& digest = state.preview.Digest()) state.presenter.ShowDigestCheck(*digest);
}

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
  const CatalogueEntry entry = catalogue.Entries()[*index];
  CommandProgress progress(state, seams.events);
  const FilesWritten written =
      Assemble(entry, FragmentsByFile(state.fragments.Store()), state, progress);
  const std::string folder = state.paths.FilesFolder();
  const auto why = state.reassembly.CheckSize(entry, folder);
  if (why)
    state.presenter.ShowStatus(KeepsItsNameText(state.reassembly.LastSizeCheck()->binName, *why));
  // Where the file now is: under its announced name once its size and digest proved right, else
  // ID.bin.
  std::string path;
  if (written == FilesWritten::kAll) {
    const SafeName announced = SafeFileName(entry.baseName);
    path = folder + (state.reassembly.ProvedRight() && !why && announced.name
                         ? *announced.name
                         : state.reassembly.LastSizeCheck()->binName);
  }
  state.presenter.ShowReassembledFile(std::move(path));
  state.presenter.ShowDownloads(state.fragments, state.reassembly);
  state.presenter.ShowDigestCheck(*state.reassembly.LastDigestCheck());
  // The boxes describe the file being examined, not the latest announcement.
  state.presenter.ShowEntryAnnouncement(state.fragments, entry.id);
  return written;
}

void SelectCatalogueEntry(std::optional<FileId> id, SessionState& state) {
  const CatalogueEntry* entry = id ? state.fragments.Catalogue().EntryOf(*id) : nullptr;
  if (entry != nullptr)
    state.preview.Choose(*entry, state.fragments);
  else
    state.preview.Forget();
  ShowChosenFile(state);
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

void FollowPreview(SessionState& state, bool anotherFileAnnounced) {
  if (state.preview.Follow(state.fragments) || anotherFileAnnounced) ShowChosenFile(state);
}

void RetakePreview(SessionState& state) {
  state.preview.Retake(state.fragments);
  ShowChosenFile(state);
}

FilesWritten AssembleAllFiles(SessionState& state, const Seams& seams) {
  const std::vector<CatalogueEntry> entries = state.fragments.Catalogue().Entries();
  const FragmentsByFile fragments(state.fragments.Store());
  CommandProgress progress(state, seams.events);
  FilesWritten written = FilesWritten::kAll;
  for (const CatalogueEntry& entry : entries) {
    if (Assemble(entry, fragments, state, progress) == FilesWritten::kNotAll) {
      written = FilesWritten::kNotAll;
    }
  }
  state.presenter.ShowDownloads(state.fragments, state.reassembly);
  if (const auto& digest = state.reassembly.LastDigestCheck())
    state.presenter.ShowDigestCheck(*digest);
  return written;
}

FilesWritten WriteFilledFile(SessionState& state) {
  const auto written = state.reassembly.WriteFilledFile(state.paths.FilesFolder());
  if (!written) return FilesWritten::kNothing;
  if (!written->error) return FilesWritten::kAll;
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
