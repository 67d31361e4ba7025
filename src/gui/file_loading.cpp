/*
 * Sorts paths into lists by what their first bytes look like, keeping the given order within each
 * list; a path that cannot be opened is noted with its reason and the others go on.
 */
#include "gui/file_loading.h"

#include <QFile>
#include <QFileInfo>
#include <string_view>

#include "gui/qt_text.h"
#include "input/input_kind.h"

namespace morvik::gui {

LoadPlan PlanLoads(const QStringList& paths) {
  LoadPlan plan;
  for (const QString& path : paths) {
    const QFileInfo info(path);
    QFile file(path);
    // A symbolic link whose target is gone counts as not existing here.
    if (!info.exists()) {
      plan.unopened.push_back({path, QStringLiteral("no such file")});
      continue;
    }
    if (info.isDir()) {
      plan.unopened.push_back({path, QStringLiteral("it is a folder")});
      continue;
    }
    if (!info.isFile()) {
      plan.unopened.push_back({path, QStringLiteral("it is not a regular file")});
      continue;
    }
    if (!file.open(QIODevice::ReadOnly)) {
      plan.unopened.push_back({path, file.errorString()});
      continue;
    }
    const QByteArray head = file.read(kKindProbeBytes);
    const std::string corePath = ToCorePath(QFileInfo(path).absoluteFilePath());
    // The view takes the length actually read, so a short file is judged by what it has and zero
    // bytes do not end it early.
    switch (DetectInputKind(
        std::string_view(head.constData(), static_cast<std::size_t>(head.size())))) {
      case InputKind::kKiss:
        plan.kiss.push_back(corePath);
        break;
      case InputKind::kSatnogs:
        plan.satnogs.push_back(corePath);
        break;
      case InputKind::kContinuum:
        plan.continuum.push_back(corePath);
        break;
      case InputKind::kUnknown:
        plan.unknown << path;
        break;
    }
  }
  return plan;
}

}  // namespace morvik::gui
