/*
 * Writes JSON text straight to the stream and keeps one flag per open object or array to place
 * commas and line breaks. Each value and each key goes through BeforeValue, which consults that
 * flag; text then passes through EscapedBody, which escapes it and, for 8-bit text, turns it into
 * UTF-8. Nothing checks the nesting: the caller has to pair each Begin with its End and follow
 * each Key with one value.
 */
#include "batch/json_writer.h"

#include <array>
#include <charconv>
#include <cmath>

#include "text/hex_text.h"

namespace morvik::batch {

void JsonWriter::BeforeValue() {
  // A value after its key stays on the key's line, since Key has already written the comma for the
  // pair.
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  // The list is empty just for the outermost value, which gets neither comma nor line break.
  if (!hasMember_.empty()) {
    if (hasMember_.back()) out_ << ',';
    hasMember_.back() = true;
    out_ << '\n';
  }
}

void JsonWriter::BeginObject() {
  BeforeValue();
  out_ << '{';
  hasMember_.push_back(false);
}

void JsonWriter::EndObject() {
  const bool any = hasMember_.back();
  hasMember_.pop_back();
  out_ << (any ? "\n}" : "}");
}

void JsonWriter::BeginArray() {
  BeforeValue();
  out_ << '[';
  hasMember_.push_back(false);
}

void JsonWriter::EndArray() {
  const bool any = hasMember_.back();
  hasMember_.pop_back();
  out_ << (any ? "\n]" : "]");
}

void JsonWriter::Key(std::string_view name) {
  BeforeValue();
  Escaped(name, false);
  out_ << ": ";
  afterKey_ = true;
}

void JsonWriter::Escaped(std::string_view text, bool latin1) {
  out_ << '"';
  EscapedBody(text, latin1);
  out_ << '"';
}

void JsonWriter::EscapedBody(std::string_view text, bool latin1) {
  std::array<char, 4096> buffer;
  std::size_t used = 0;
  auto put = [&](char c) {
    if (used == buffer.size()) {
      out_.write(buffer.data(), static_cast<std::streamsize>(used));
      used = 0;
    }
    buffer[used++] = c;
  };
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '"':
        put('\\');
        put('"');
        continue;
      case '\\':
        put('\\');
        put('\\');
        continue;
      case '\n':
        put('\\');
        put('n');
        continue;
      case '\r':
        put('\\');
        put('r');
        continue;
      case '\t':
        put('\\');
        put('t');
        continue;
      default:
        break;
    }
    if (byte < 0x20) {
      for (const char e : {'\\', 'u', '0', '0'}) put(e);
      put(kLowerHexDigits[byte >> 4]);
      put(kLowerHexDigits[byte & 15]);
    } else if (byte >= 0x80 && latin1) {
      // 0xE9 becomes 0xC3 0xA9: the top two bits go into the first byte, the low six into the
      // second.
      put(static_cast<char>(0xC0 | (byte >> 6)));
      put(static_cast<char>(0x80 | (byte & 0x3F)));
    } else {
      put(c);
    }
  }
  out_.write(buffer.data(), static_cast<std::streamsize>(used));
}

void JsonWriter::Text(std::string_view latin1) {
  BeforeValue();
  Escaped(latin1, true);
}

void JsonWriter::BeginText() {
  BeforeValue();
  out_ << '"';
}

// Each byte is encoded by itself, so a text may be cut into pieces anywhere.
void JsonWriter::TextPiece(std::string_view latin1) {
  EscapedBody(latin1, true);
}

void JsonWriter::EndText() {
  out_ << '"';
}

void JsonWriter::Utf8Text(std::string_view utf8) {
  BeforeValue();
  Escaped(utf8, false);
}

void JsonWriter::Number(double value) {
  BeforeValue();
  if (!std::isfinite(value)) {
    out_ << "null";
    return;
  }
  // The shortest form that reads back as the same double takes at most 24 characters, so 32 are
  // enough.
  std::array<char, 32> text{};
  const auto result = std::to_chars(text.data(), text.data() + text.size(), value);
  out_.write(text.data(), result.ptr - text.data());
}

void JsonWriter::Integer(std::int64_t value) {
  BeforeValue();
  out_ << value;
}

void JsonWriter::Bool(bool value) {
  BeforeValue();
  out_ << (value ? "true" : "false");
}

void JsonWriter::Null() {
  BeforeValue();
  out_ << "null";
}

}  // namespace morvik::batch
