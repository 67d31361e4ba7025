// The name "Save as..." offers for the previewed file: the base name its header announced, made
// safe as one file name (the announcement is the satellite's word, not to be trusted), or the
// file ID with ".bin" when nothing of it is left.
#pragma once

#include <QString>
#include <string>

namespace morvik::gui {

QString SuggestedFileName(const std::string& announcedName, const std::string& fileId);

}  // namespace morvik::gui
