#include "io/block_writer.h"

#include <string_view>
#include <system_error>

namespace morvik {

BlockWriter::BlockWriter(OutputFile& file)
    : file_(file), blocks_{LargeBlock::Allocate(), LargeBlock::Allocate()} {
  at_ = blocks_[filling_].Chars();
}

BlockWriter::~BlockWriter() {
  WaitForWrite();
}

void BlockWriter::WaitForWrite() {
  if (writing_.valid()) writing_.get();
}

void BlockWriter::Hand() {
  const char* start = blocks_[filling_].Chars();
  const std::string_view filled(start, static_cast<std::size_t>(at_ - start));
  // The block written before this one is the one to fill next: it must be done first.
  WaitForWrite();
  if (!filled.empty()) {
    try {
      writing_ = std::async(std::launch::async, [this, filled] { file_.Write(filled); });
    } catch (const std::system_error&) {
      file_.Write(filled);  // no thread to be had: written here, in turn
    }
  }
  filling_ = 1 - filling_;
  at_ = blocks_[filling_].Chars();
}

void BlockWriter::Finish() {
  Hand();
  WaitForWrite();
}

}  // namespace morvik
