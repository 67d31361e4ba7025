#include "downloads/preview_text.h"

#include <algorithm>

#include "text/hex_text.h"

namespace morvik {

namespace {

using Bytes = std::span<const std::uint8_t>;

constexpr std::int64_t kLineBytes = 16;

// Writes one to three bytes, enough for codes up to 0xFFFF. The callers pass only Latin-1 bytes
// and U+FFFD. Latin-1 0xE9 becomes C3 A9.
void AppendUtf8(std::string& out, std::uint32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | code >> 6);
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | code >> 12);
    out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

constexpr std::uint32_t kReplacement = 0xFFFD;

// Bytes of text as UTF-8, "\r\n" and "\r" made "\n". Latin-1 bytes are their own code points; in
// UTF-8 a character a gap cut is shown as U+FFFD.
class TextWriter {
 public:
  explicit TextWriter(bool latin1) : latin1_(latin1) {}

  // "\r" gives its "\n" at once and the flag swallows a "\n" right after it, so "\r\r\n" makes two
  // line ends, not three.
  void Write(Bytes run, std::string& out) {
    for (std::size_t i = 0; i < run.size(); ++i) {
      const std::uint8_t byte = run[i];
      if (byte == '\r') {
        out += '\n';
        afterReturn_ = true;
        continue;
      }
      const bool lineFeedOfReturn = byte == '\n' && afterReturn_;
      afterReturn_ = false;
      if (lineFeedOfReturn) continue;
      if (byte < 0x80) {
        out += static_cast<char>(byte);
      } else if (latin1_) {
        AppendUtf8(out, byte);
      } else {
        // Less one because the loop's own ++i follows; the count returned is at least 1, so i
        // never steps back.
        i += CopyUtf8Character(run.subspan(i), out) - 1;
      }
    }
  }
  // A gap ends a line end in progress.
  void Interrupt() { afterReturn_ = false; }

 private:
  // The character at the start of bytes, or U+FFFD for a byte that starts none; the bytes used.
  static std::size_t CopyUtf8Character(Bytes bytes, std::string& out) {
    const std::uint8_t lead = bytes[0];
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    // A character cut at the end of a run gives one U+FFFD for each byte left of it: E2 82 before
    // a gap shows two, as 82 alone starts no character.
    if (length == 1 || bytes.size() < length) {
      AppendUtf8(out, kReplacement);
      return 1;
    }
    for (std::size_t k = 1; k < length; ++k) {
      if ((bytes[k] & 0xC0) != 0x80) {
        AppendUtf8(out, kReplacement);
        // Only the lead byte is used up, so the byte that broke the sequence is read afresh: C3 41
        // gives U+FFFD and then "A".
        return 1;
      }
    }
    out.append(reinterpret_cast<const char*>(bytes.data()), length);
    return length;
  }

  bool latin1_;
  bool afterReturn_ = false;
};

void AddPiece(std::vector<PreviewPiece>& pieces, std::string text, bool missing) {
  if (text.empty()) return;
  if (!pieces.empty() && pieces.back().missing == missing)
    pieces.back().text += text;
  else
    pieces.push_back({std::move(text), missing});
}

// The index only moves forward, so at must not decrease between calls that share it. When the
// result is true, gaps[gapIndex] is the gap holding the byte, which HexPreview relies on.
bool ByteMissing(const std::vector<ByteRange>& gaps, std::size_t& gapIndex, std::int64_t at) {
  while (gapIndex < gaps.size() && gaps[gapIndex].end <= at) ++gapIndex;
  return gapIndex < gaps.size() && gaps[gapIndex].first <= at;
}

// Eight hex digits from the highest down, enough for offsets below 2^32.
void AppendOffset(std::string& line, std::int64_t offset) {
  for (int shift = 28; shift >= 0; shift -= 4) line += kUpperHexDigits[offset >> shift & 0xF];
}

}  // namespace

std::string MissingBytesText(const ByteRange& gap) {
  return "[bytes " + std::to_string(gap.first) + "-" + std::to_string(gap.end - 1) + " missing]";
}

std::vector<PreviewPiece> TextPreview(std::span<const std::uint8_t> bytes,
                                      const std::vector<ByteRange>& gaps, std::string_view format) {
  std::vector<PreviewPiece> pieces;
  // Every format other than "latin-1" is read as UTF-8.
  TextWriter writer(format == "latin-1");
  const auto size = static_cast<std::int64_t>(bytes.size());
  std::int64_t from = 0;
  const auto addRun = [&](std::int64_t end) {
    // The bytes may stop short of the file's end, with a gap covering the rest, so a run is cut to
    // the bytes there are. After such a gap, from lies beyond the end and the last run is empty.
    end = std::min(end, size);
    if (from >= end) return;
    std::string text;
    writer.Write(
        bytes.subspan(static_cast<std::size_t>(from), static_cast<std::size_t>(end - from)), text);
    AddPiece(pieces, std::move(text), false);
  };
  for (const ByteRange& gap : gaps) {
    addRun(gap.first);
    // The byte after a gap may not be the one that followed the "\r", so a "\n" there counts as a
    // line end of its own.
    writer.Interrupt();
    AddPiece(pieces, MissingBytesText(gap), true);
    from = gap.end;
  }
  addRun(size);
  return pieces;
}

std::vector<PreviewPiece> HexPreview(std::span<const std::uint8_t> bytes,
                                     const std::vector<ByteRange>& gaps, std::int64_t size) {
  std::vector<PreviewPiece> pieces;
  std::size_t gapIndex = 0;
  std::int64_t line = 0;
  while (line < size) {
    const std::int64_t end = std::min(size, line + kLineBytes);
    // Whole lines missing, two or more of them, are one line.
    if (ByteMissing(gaps, gapIndex, line)) {
      const std::int64_t gapEnd = gaps[gapIndex].end;
      const std::int64_t wholeEnd = gapEnd >= size ? size : gapEnd / kLineBytes * kLineBytes;
      if (wholeEnd - line > kLineBytes) {
        AddPiece(pieces,
                 "-- bytes " + std::to_string(line) + "-" + std::to_string(wholeEnd - 1) +
                     " missing --\n",
                 true);
        line = wholeEnd;
        continue;
      }
    }
    std::string text;
    AppendOffset(text, line);
    std::string shown;
    bool missing = false;
    // Goes through all 16 places even on a short last line, so that its "|" column stays under the
    // others.
    for (std::int64_t at = line; at < line + kLineBytes; ++at) {
      text += at % 8 == 0 ? "  " : " ";  // and two after the offset
      if (at >= end) {
        text += "  ";
      } else if (ByteMissing(gaps, gapIndex, at) || at >= static_cast<std::int64_t>(bytes.size())) {
        missing = true;
        text += "--";
        shown += ' ';
      } else {
        const std::uint8_t byte = bytes[static_cast<std::size_t>(at)];
        AppendHexByte(text, byte);
        shown += byte >= 0x20 && byte < 0x7F ? static_cast<char>(byte) : '.';
      }
    }
    text += "  |" + shown + "|\n";
    AddPiece(pieces, std::move(text), missing);
    line = end;
  }
  return pieces;
}

}  // namespace morvik
