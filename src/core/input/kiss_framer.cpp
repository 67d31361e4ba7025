#include "input/kiss_framer.h"

#include <algorithm>
#include <cstring>

namespace morvik {

void KissFramer::EndFrame(KissFrameSink& sink) {
  if (pendingEscape_) {
    Append(kFesc);  // an FESC that is the frame's last byte stays
    pendingEscape_ = false;
  }
  if (length_ > 0) {
    sink.TakeFrame(std::span(frame_.data(), std::min(length_, frame_.size())), length_);
  }
  length_ = 0;
}

void KissFramer::Feed(std::span<const std::uint8_t> bytes, KissFrameSink& sink) {
  if (bytes.empty()) return;
  const std::uint8_t* p = bytes.data();
  const std::uint8_t* const end = p + bytes.size();
  if (!seenFirstFend_) {
    p = static_cast<const std::uint8_t*>(std::memchr(p, kFend, bytes.size()));
    if (p == nullptr) return;
    seenFirstFend_ = true;
    ++p;
  }
  while (p < end) {
    const std::uint8_t byte = *p++;
    if (byte == kFend) {
      EndFrame(sink);
      continue;
    }
    if (pendingEscape_) {
      pendingEscape_ = false;
      if (byte == kTfend) {
        Append(kFend);
        continue;
      }
      if (byte == kTfesc) {
        Append(kFesc);
        continue;
      }
      Append(kFesc);  // not an escape sequence: the FESC stays and this byte is examined as usual
    }
    if (byte == kFesc) {
      pendingEscape_ = true;
    } else {
      Append(byte);
    }
  }
}

void KissFramer::Finish(KissFrameSink& sink) {
  if (seenFirstFend_) EndFrame(sink);
  seenFirstFend_ = false;
}

}  // namespace morvik
