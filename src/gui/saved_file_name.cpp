#include "gui/saved_file_name.h"

#include <algorithm>

#include "gui/qt_text.h"

namespace morvik::gui {

QString SuggestedFileName(const std::string& announcedName, const std::string& fileId) {
  // Only what follows the last separator of either kind, without characters that some file
  // systems refuse or that would hide the name.
  QString name = FromCore(announcedName);
  name = name.mid(
      std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\'))) + 1);
  QString safe;
  for (const QChar c : name) {
    if (c.isPrint() && !QStringLiteral(":*?\"<>|").contains(c)) safe += c;
  }
  safe = safe.trimmed();
  while (safe.startsWith(QLatin1Char('.'))) safe.remove(0, 1);
  if (safe.isEmpty()) return FromCore(fileId) + QStringLiteral(".bin");
  return safe;
}

}  // namespace morvik::gui
