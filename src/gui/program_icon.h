// The program's icon: the satellite of the About box's drawing on a square of night sky over the
// Earth's limb. The window shows it, and the package installs it as SVG and PNG files made from
// the same painting, so they never differ.
#pragma once

#include <QIcon>
#include <QImage>
#include <array>

class QPainter;

namespace morvik::gui {

// The name of the desktop entry, the metainfo and the icon: the program's id on the desktop.
inline constexpr const char* kDesktopId = "io.github.morvik1.MorvikDecoder";

// Paints the icon into the square from (0, 0) to (size, size).
void PaintProgramIcon(QPainter& painter, double size);

// The sizes in pixels of the icon's pictures, for the window and the desktop's icon theme.
inline constexpr std::array<int, 8> kProgramIconSizes = {16, 22, 24, 32, 48, 64, 128, 256};

// The icon painted on a transparent square of size pixels.
QImage ProgramIconImage(int size);

// The icon at the sizes desktops ask for, painted in the process.
QIcon ProgramIcon();

}  // namespace morvik::gui
