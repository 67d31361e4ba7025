// Names of the files written beside the input file and of window snapshots.
#pragma once

#include <string>
#include <string_view>

namespace morvik {

struct ExportName {
  std::string path;
  bool renamedAwayFromInput = false;  // the plain name was the input file itself
  // The plain name, when it holds a file that is not an earlier export of this kind and stays.
  std::string keptOtherFile;
};

// The input path without the extension of its last component, followed by suffix ("_mag.csv").
// When that is the input file itself, the name keeps it (KeepingName).
ExportName OutputName(const std::string& currentInputFile, std::string_view suffix);

// The name an export takes beside a file of its plain name that must stay: "_export" before the
// extension of the last component.
std::string KeepingName(std::string_view path);

// " (<input> is the input file and stays as it is)": said when a name was changed so as not to
// replace the input file.
std::string KeepsInputText(const std::string& currentInputFile);

// The status line after an export: "<path> has been written", telling when the name was changed
// so as not to replace the input file or another file.
std::string WrittenText(const ExportName& name, const std::string& currentInputFile);

struct SnapshotNames {
  std::string imagePath;  // the bitmap
  std::string pngPath;
  bool renamedAwayFromInput = false;  // a plain name would have been the input file itself
};

// The input's file name, lower-cased and without blanks, with "kss" and then "log" replaced by
// "bmp", after the snapshot folder (used as a prefix, as it stands). A name that then does not end
// in ".bmp" gets ".bmp" for its extension (appended when it has none), so that a snapshot never
// carries a recording's extension. The PNG name replaces ".bmp" by ".png": the two never share a
// name. An image that would replace the input gets "_export" before its extension. A number
// above 1 goes before the extension as "_<number>": a later snapshot of the same recording.
SnapshotNames SnapshotNamesFor(const std::string& currentInputFile,
                               const std::string& snapshotFolder, int number = 1);

}  // namespace morvik
