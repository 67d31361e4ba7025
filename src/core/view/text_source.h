// A long text the window shows line by line (the beacon log, the telemetry dump), read where it is
// kept: lines for a viewer, pieces for a writer that needs every byte.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "view/row_source.h"

namespace morvik {

// Rows are the lines as a viewer shows them, without their line ends; a text that ends in a line
// end has no empty line after it.
class TextSource : public RowSource<std::string> {
 public:
  // The length of the text in bytes.
  virtual std::size_t Size() const = 0;
  // The whole text in pieces, in order, line ends included; each piece is valid during the call.
  virtual void VisitPieces(const std::function<void(std::string_view)>& visit) const = 0;

 protected:
  ~TextSource() = default;
};

}  // namespace morvik
