// The stores of the downloads as the window state lists them, for comparing with expected texts.
#pragma once

#include <string>
#include <vector>

#include "downloads/file_catalogue.h"
#include "downloads/fragment_store.h"
#include "downloads/reassembly.h"
#include "text/hex_text.h"
#include "view/row_source.h"

namespace morvik::testing {

// Gives one hex text per frame in index order, so a comparison checks the order of the store as
// well as its content. An empty store gives an empty vector.
inline std::vector<std::string> FragmentStoreTexts(const FragmentStore& store) {
  std::vector<std::string> texts;
  for (std::size_t i = 0; i < store.Size(); ++i) texts.push_back(HexBytes(store.Frame(i)));
  return texts;
}

inline std::vector<std::string> CatalogueLines(const FileCatalogue& catalogue) {
  std::vector<std::string> lines;
  for (const CatalogueEntry& entry : catalogue.Entries()) lines.push_back(CatalogueLine(entry));
  return lines;
}

// Keeps the order of FileFragments(), and a fragment that occurs twice there gives two texts.
inline std::vector<std::string> FileFragmentTexts(const Reassembly& reassembly) {
  std::vector<std::string> texts;
  for (const FileFragment& fragment : reassembly.FileFragments()) {
    texts.push_back(FileFragmentText(fragment));
  }
  return texts;
}

// Takes the list of missing fragments itself, not the Reassembly, so it works on any
// MissingFragments a test holds.
inline std::vector<std::string> MissingFragmentTexts(const MissingFragments& missing) {
  std::vector<std::string> texts;
  for (std::size_t i = 0; i < missing.Size(); ++i) texts.push_back(missing.EntryText(i));
  return texts;
}

// The rows of a list the window shows, as texts.
inline std::vector<std::string> RowTexts(const RowSource<std::string>& rows) {
  std::vector<std::string> texts;
  for (std::int64_t i = 0; i < rows.Count(); ++i) texts.push_back(rows.Row(i));
  return texts;
}

// Counterpart of MissingFragmentTexts that fetches its list from the Reassembly: Filled() is asked
// again at each step, so nothing is held across calls.
inline std::vector<std::string> FilledFragmentTexts(const Reassembly& reassembly) {
  std::vector<std::string> texts;
  for (std::size_t i = 0; i < reassembly.Filled().Size(); ++i) {
    texts.push_back(reassembly.Filled().EntryText(i));
  }
  return texts;
}

}  // namespace morvik::testing
