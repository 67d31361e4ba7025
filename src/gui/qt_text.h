// The border between the core's texts and Qt's: the core's texts are 8-bit (Latin-1), its file
// paths are bytes of the local file system encoding.
#pragma once

#include <QColor>
#include <QFile>
#include <QString>
#include <string>
#include <string_view>

#include "view/window_model.h"

namespace morvik::gui {

inline QString FromCore(std::string_view text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::string ToCore(const QString& text) {
  const QByteArray bytes = text.toLatin1();
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

inline QString FromCorePath(const std::string& path) {
  return QFile::decodeName(QByteArray(path.data(), static_cast<qsizetype>(path.size())));
}

inline std::string ToCorePath(const QString& path) {
  const QByteArray bytes = QFile::encodeName(path);
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

inline QColor ToQColor(Rgb colour) {
  return QColor(colour.red, colour.green, colour.blue);
}

}  // namespace morvik::gui
