// Writes the program's icon for the desktop: the SVG and the PNG sizes of the hicolor theme,
// painted by the window's own code.
// usage: make-icons FOLDER    (writes FOLDER/hicolor/scalable/apps/ID.svg and
//                              FOLDER/hicolor/NxN/apps/ID.png)
#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QSvgGenerator>
#include <cstdio>

#include "gui/program_icon.h"

namespace {

using morvik::gui::kDesktopId;
using morvik::gui::kProgramIconSizes;
using morvik::gui::PaintProgramIcon;
using morvik::gui::ProgramIconImage;

// Makes the folder for one size, "scalable" or "48x48", and returns the path of the icon in it
// without its extension. A folder that cannot be made shows later, when the file in it cannot be
// opened.
QString AppsFolder(const QString& folder, const QString& size) {
  const QString apps = folder + QStringLiteral("/hicolor/") + size + QStringLiteral("/apps");
  QDir().mkpath(apps);
  return apps + QLatin1Char('/') + QLatin1String(kDesktopId);
}

bool WriteSvg(const QString& folder) {
  QSvgGenerator svg;
  svg.setFileName(AppsFolder(folder, QStringLiteral("scalable")) + QStringLiteral(".svg"));
  svg.setSize(QSize(256, 256));
  svg.setViewBox(QRect(0, 0, 256, 256));
  svg.setTitle(QStringLiteral("Morvik-1 telemetry decoder"));
  svg.setDescription(QStringLiteral("The Morvik-1 cubesat over the Earth's limb"));
  QPainter painter;
  if (!painter.begin(&svg)) return false;
  PaintProgramIcon(painter, 256);
  // The generator completes the file as painting ends, so the result of end counts towards success
  // too.
  return painter.end();
}

bool WritePng(const QString& folder, int size) {
  // arg replaces both places marked %1, so 48 gives "48x48".
  const QString name = QStringLiteral("%1x%1").arg(size);
  return ProgramIconImage(size).save(AppsFolder(folder, name) + QStringLiteral(".png"), "PNG");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: make-icons FOLDER\n", stderr);
    return 2;
  }
  // Must come before the application object, which picks its platform plugin as it is constructed;
  // offscreen lets the tool run without a display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  const QGuiApplication app(argc, argv);
  const QString folder = QString::fromLocal8Bit(argv[1]);
  bool written = WriteSvg(folder);
  // WritePng stands before the && so that one failure does not keep the later sizes from being
  // written.
  for (const int size : {16, 22, 24, 32, 48, 64, 128, 256})
    written = WritePng(folder, size) && written;
  if (!written) {
    std::fprintf(stderr, "make-icons: cannot write the icons into %s\n", argv[1]);
    return 1;
  }
  return 0;
}
