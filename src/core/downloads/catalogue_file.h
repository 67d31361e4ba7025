// files.txt: the file catalogue as text, one entry per line.
#pragma once

#include <optional>
#include <string>

#include "downloads/file_catalogue.h"
#include "io/io_error.h"

namespace morvik {

std::optional<IoError> WriteCatalogueFile(const FileCatalogue& catalogue, const std::string& path);

}  // namespace morvik
