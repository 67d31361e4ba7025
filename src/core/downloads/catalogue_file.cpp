/*
 * Joins the catalogue's entries into one text of CR LF lines and hands it to WriteWholeFile, whose
 * error it returns.
 */
#include "downloads/catalogue_file.h"

#include "io/output_file.h"

namespace morvik {

std::optional<IoError> WriteCatalogueFile(const FileCatalogue& catalogue, const std::string& path) {
  std::string text;
  for (const CatalogueEntry& entry : catalogue.Entries()) {
    text += CatalogueLine(entry);
    text += "\r\n";
  }
  return WriteWholeFile(path, text);
}

}  // namespace morvik
