#include "gui/shown_pieces.h"

#include <algorithm>

namespace morvik::gui {

namespace {

// How far back from a block's end a long line's cut looks for a blank.
constexpr qsizetype kBlankSearch = 128;

}  // namespace

ShownPieces LayOutPieces(const std::vector<PreviewPiece>& pieces) {
  std::size_t bytes = 0;
  for (const PreviewPiece& piece : pieces) bytes += piece.text.size();
  QString whole;
  whole.reserve(static_cast<qsizetype>(bytes));
  std::vector<ShownPieces::Range> missing;
  for (const PreviewPiece& piece : pieces) {
    const QString text =
        QString::fromUtf8(piece.text.data(), static_cast<qsizetype>(piece.text.size()));
    if (piece.missing && !text.isEmpty()) missing.push_back({whole.size(), text.size()});
    whole += text;
  }

  ShownPieces shown;
  shown.text.reserve(whole.size() + whole.size() / kShownBlockChars + 1);
  // Where a long line was cut: positions in whole before which a block break was put.
  std::vector<qsizetype> cuts;
  qsizetype blockLength = 0;
  for (qsizetype start = 0; start <= whole.size();) {
    qsizetype end = whole.indexOf(QLatin1Char('\n'), start);
    if (end < 0) end = whole.size();
    const qsizetype length = end - start;
    if (start > 0) {
      // The line end: a new block when the line does not fit the block it would end.
      const bool newBlock = blockLength + 1 + length > kShownBlockChars;
      shown.text += newBlock ? QChar(QLatin1Char('\n')) : QChar(QChar::LineSeparator);
      blockLength = newBlock ? 0 : blockLength + 1;
    }
    if (length <= kShownBlockChars - blockLength) {
      shown.text += QStringView(whole).mid(start, length);
      blockLength += length;
    } else {
      for (qsizetype at = start; at < end;) {
        if (at > start) {
          shown.text += QLatin1Char('\n');
          cuts.push_back(at);
        }
        qsizetype take = std::min(end - at, kShownBlockChars);
        if (at + take < end) {
          // After a blank near the block's end, where there is one, the cut looks like the
          // view's own wrapping.
          const qsizetype near = take - kBlankSearch;
          const qsizetype blank =
              QStringView(whole).mid(at + near, kBlankSearch).lastIndexOf(QLatin1Char(' '));
          if (blank >= 0)
            take = near + blank + 1;
          else if (whole[at + take - 1].isHighSurrogate())
            --take;
        }
        shown.text += QStringView(whole).mid(at, take);
        blockLength = take;
        at += take;
      }
    }
    start = end + 1;
  }

  for (const ShownPieces::Range& range : missing) {
    const auto before = [&cuts](qsizetype at, bool inclusive) {
      const auto it = inclusive ? std::upper_bound(cuts.begin(), cuts.end(), at)
                                : std::lower_bound(cuts.begin(), cuts.end(), at);
      return static_cast<qsizetype>(it - cuts.begin());
    };
    const qsizetype first = range.start + before(range.start, true);
    const qsizetype end = range.start + range.length + before(range.start + range.length, false);
    shown.missing.push_back({first, end - first});
  }
  return shown;
}

}  // namespace morvik::gui
