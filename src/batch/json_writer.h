// Writes JSON to a stream as it goes, so that a window state of a million records and a dump of
// hundreds of megabytes is never held as a document in memory. Texts are the program's 8-bit
// texts; every byte becomes the Unicode character of the same value.
#pragma once

#include <cstdint>
#include <ostream>
#include <string_view>
#include <vector>

namespace morvik::batch {

class JsonWriter {
 public:
  explicit JsonWriter(std::ostream& out) : out_(out) {}

  void BeginObject();
  void EndObject();
  void BeginArray();
  void EndArray();
  void Key(std::string_view name);

  void Text(std::string_view latin1);
  // A text given in pieces, written as one JSON string.
  void BeginText();
  void TextPiece(std::string_view latin1);
  void EndText();
  // A text that is already UTF-8 (escaped as JSON needs, otherwise written as it is).
  void Utf8Text(std::string_view utf8);

  void Number(double value);  // reads back as the same double; null when not finite
  void Integer(std::int64_t value);
  void Bool(bool value);
  void Null();

 private:
  void BeforeValue();
  void Escaped(std::string_view text, bool latin1);
  void EscapedBody(std::string_view text, bool latin1);

  std::ostream& out_;
  // For each open object or array: whether it has a member yet.
  std::vector<bool> hasMember_;
  bool afterKey_ = false;
};

}  // namespace morvik::batch
