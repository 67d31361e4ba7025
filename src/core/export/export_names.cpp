#include "export/export_names.h"

#include "text/ascii_case.h"

namespace morvik {

namespace {

// Put into a name so that the file of the plain name stays.
constexpr std::string_view kKeepingMark = "_export";

// Where the extension of the path's last component begins (npos: none). A name that begins with
// its only "." (".profile") has no extension.
std::size_t ExtensionStart(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  const std::size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
  const std::size_t dot = path.rfind('.');
  // Covers a dot in a folder name as well: "runs.d/data" has its last dot before the name starts,
  // so it has no extension.
  if (dot == std::string_view::npos || dot <= nameStart) return std::string_view::npos;
  const std::string_view name = path.substr(nameStart);
  // The second dot of ".." passes the test above but begins no extension.
  if (name == "..") return std::string_view::npos;
  return dot;
}

std::string WithoutExtension(std::string_view path) {
  // Without an extension the count is npos, and substr then gives the whole path.
  return std::string(path.substr(0, ExtensionStart(path)));
}

std::string InsertBeforeExtension(std::string_view path, std::string_view insert) {
  const std::size_t dot = ExtensionStart(path);
  std::string out(path.substr(0, dot));
  out += insert;
  if (dot != std::string_view::npos) out += path.substr(dot);
  return out;
}

// The search goes on behind the inserted text, so a replacement is never replaced again. from must
// not be empty, since an empty text is found at every position.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

}  // namespace

ExportName OutputName(const std::string& currentInputFile, std::string_view suffix) {
  ExportName name{WithoutExtension(currentInputFile) + std::string(suffix), false, {}};
  // Happens when the suffix is just the input's own extension: "run.csv" with ".csv" becomes
  // "run_export.csv".
  if (name.path == currentInputFile) {
    name.path = KeepingName(name.path);
    name.renamedAwayFromInput = true;
  }
  return name;
}

std::string KeepingName(std::string_view path) {
  return InsertBeforeExtension(path, kKeepingMark);
}

std::string KeepsInputText(const std::string& currentInputFile) {
  return " (" + currentInputFile + " is the input file and stays as it is)";
}

std::string WrittenText(const ExportName& name, const std::string& currentInputFile) {
  std::string text = name.path + " has been written";
  if (name.renamedAwayFromInput) text += KeepsInputText(currentInputFile);
  if (!name.keptOtherFile.empty()) {
    text +=
        " (" + name.keptOtherFile + " is not an earlier export of this kind and stays as it is)";
  }
  return text;
}

SnapshotNames SnapshotNamesFor(const std::string& currentInputFile,
                               const std::string& snapshotFolder, int number) {
  std::string input = LowerAscii(currentInputFile);
  std::erase(input, ' ');
  std::string name = input.substr(input.rfind('/') == std::string::npos ? 0 : input.rfind('/') + 1);
  ReplaceAll(name, "kss", "bmp");
  ReplaceAll(name, "log", "bmp");
  if (!name.ends_with(".bmp")) name = WithoutExtension(name) + ".bmp";
  if (number > 1) name = InsertBeforeExtension(name, "_" + std::to_string(number));
  SnapshotNames names;
  names.imagePath = snapshotFolder + name;
  if (names.imagePath == currentInputFile) {
    name = InsertBeforeExtension(name, kKeepingMark);
    names.imagePath = snapshotFolder + name;
    names.renamedAwayFromInput = true;
  }
  std::string pngName = name;
  ReplaceAll(pngName, ".bmp", ".png");
  names.pngPath = snapshotFolder + pngName;
  if (names.pngPath == currentInputFile) {
    names.pngPath = snapshotFolder + InsertBeforeExtension(pngName, kKeepingMark);
    names.renamedAwayFromInput = true;
  }
  return names;
}

}  // namespace morvik
