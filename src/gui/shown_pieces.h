// The pieces of a text or hex preview as one text for a QPlainTextEdit, laid out so that the
// widget only ever lays out the few blocks it shows: lines grouped into blocks of at most
// kShownBlockChars characters (a line separator between them), a longer line cut into blocks of
// at most that length, after a blank where one is near the end. The missing pieces keep their
// places, to be marked.
#pragma once

#include <QString>
#include <vector>

#include "view/preview_source.h"

namespace morvik::gui {

inline constexpr qsizetype kShownBlockChars = 1024;

struct ShownPieces {
  struct Range {
    qsizetype start = 0;
    qsizetype length = 0;
    friend bool operator==(const Range&, const Range&) = default;
  };
  QString text;  // blocks end in '\n', lines in a block in QChar::LineSeparator
  std::vector<Range> missing;
};

ShownPieces LayOutPieces(const std::vector<PreviewPiece>& pieces);

}  // namespace morvik::gui
