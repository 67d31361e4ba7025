// Writes the AppStream metainfo: the template with its line "@RELEASES@" replaced by the release
// notes of CHANGELOG.md. Fails when the newest release there is not the program's version, so a
// package never ships notes that end a version early.
// usage: make-metainfo TEMPLATE CHANGELOG VERSION OUTPUT
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "release_notes.h"

namespace {

std::optional<std::string> ReadAll(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::cerr << "usage: make-metainfo TEMPLATE CHANGELOG VERSION OUTPUT\n";
    return 2;
  }
  const auto templateText = ReadAll(argv[1]);
  const auto changelog = ReadAll(argv[2]);
  if (!templateText || !changelog) {
    std::cerr << "make-metainfo: cannot read " << (templateText ? argv[2] : argv[1]) << '\n';
    return 1;
  }
  std::string problem;
  const auto notes = morvik::packaging::ReleaseNotesOf(*changelog, problem);
  if (!notes) {
    std::cerr << "make-metainfo: " << argv[2] << ": " << problem << '\n';
    return 1;
  }
  if (notes->newestVersion != argv[3]) {
    std::cerr << "make-metainfo: the newest release of " << argv[2] << " is \""
              << notes->newestVersion << "\", not the program's version " << argv[3] << '\n';
    return 1;
  }
  const std::string marker = "@RELEASES@\n";
  std::string text = *templateText;
  const std::size_t at = text.find(marker);
  if (at == std::string::npos || at == 0 || text[at - 1] != '\n') {
    std::cerr << "make-metainfo: " << argv[1] << " has no line @RELEASES@\n";
    return 1;
  }
  text.replace(at, marker.size(), notes->xml);
  std::ofstream out(argv[4], std::ios::binary);
  out << text;
  out.close();
  if (!out) {
    std::cerr << "make-metainfo: cannot write " << argv[4] << '\n';
    return 1;
  }
  return 0;
}
