/*
 * Cuts a byte stream into frames by searching for FEND and, within each run up to it, for FESC,
 * copying what lies between in one piece. The frame in progress, its length and a half-read escape
 * live in the object, so Feed can stop at any byte and go on with the next call.
 */
#include "input/kiss_framer.h"

#include <algorithm>
#include <cstring>

namespace morvik {

namespace {

// Returns the end of the range when the byte is absent, so callers can treat the result as the end
// of a run either way.
const std::uint8_t* Find(const std::uint8_t* from, const std::uint8_t* to, std::uint8_t byte) {
  const void* at = std::memchr(from, byte, static_cast<std::size_t>(to - from));
  return at == nullptr ? to : static_cast<const std::uint8_t*>(at);
}

}  // namespace

void KissFramer::Append(const std::uint8_t* bytes, std::size_t count) {
  if (length_ < frame_.size()) {
    std::memcpy(frame_.data() + length_, bytes, std::min(count, frame_.size() - length_));
  }
  // Counts bytes that no longer fit, too: with room for 10 and 25 arriving, 10 are copied and the
  // length grows by 25. That is how the sink learns the full length.
  length_ += count;
}

void KissFramer::EndFrame(KissFrameSink& sink) {
  if (pendingEscape_) {
    Append(kFesc);  // an FESC that is the frame's last byte stays
    pendingEscape_ = false;
  }
  if (length_ > 0) {
    // The span points into the framer's own buffer, which the next frame overwrites; a sink that
    // needs the bytes later must copy them.
    sink.TakeFrame(std::span(frame_.data(), std::min(length_, frame_.size())), length_);
  }
  length_ = 0;
}

void KissFramer::Feed(std::span<const std::uint8_t> bytes, KissFrameSink& sink) {
  if (bytes.empty()) return;
  const std::uint8_t* p = bytes.data();
  const std::uint8_t* const end = p + bytes.size();
  if (!seenFirstFend_) {
    p = Find(p, end, kFend);
    if (p == end) return;
    seenFirstFend_ = true;
    ++p;
  }
  while (p < end) {
    // True only at the start of a call, when the previous piece ended right after an FESC.
    if (pendingEscape_) {
      const std::uint8_t byte = *p;
      if (byte == kFend) {
        ++p;
        EndFrame(sink);
        continue;
      }
      pendingEscape_ = false;
      if (byte == kTfend || byte == kTfesc) {
        Append(byte == kTfend ? kFend : kFesc);
        ++p;
      } else {
        Append(kFesc);  // not an escape sequence: the FESC stays and this byte is examined as usual
      }
      continue;
    }
    // Runs of ordinary bytes are copied whole; only FEND and FESC need a look of their own.
    const std::uint8_t* const fend = Find(p, end, kFend);
    while (p < fend) {
      const std::uint8_t* const fesc = Find(p, fend, kFesc);
      Append(p, static_cast<std::size_t>(fesc - p));
      p = fesc;
      if (p == fend) break;
      ++p;
      // Set before the check for the run's end, so that leaving here keeps the FESC in mind:
      // EndFrame adds it if a FEND follows, the next Feed resolves it if the piece is over.
      pendingEscape_ = true;
      if (p == fend) break;
      pendingEscape_ = false;
      if (*p == kTfend || *p == kTfesc) {
        Append(*p == kTfend ? kFend : kFesc);
        ++p;
      } else {
        // The byte is not consumed, so DB DB DC gives DB C0: the first FESC is kept and the second
        // starts an escape.
        Append(kFesc);
      }
    }
    if (p < end) {
      ++p;
      EndFrame(sink);
    }
  }
}

// Adds to what out already holds; the frame 01 C0 becomes C0 01 DB DC C0.
void AppendKissFrame(std::span<const std::uint8_t> frame, std::vector<std::uint8_t>& out) {
  out.push_back(kFend);
  for (const std::uint8_t byte : frame) {
    if (byte == kFend || byte == kFesc) {
      out.push_back(kFesc);
      out.push_back(byte == kFend ? kTfend : kTfesc);
    } else {
      out.push_back(byte);
    }
  }
  out.push_back(kFend);
}

void KissFramer::Finish(KissFrameSink& sink) {
  if (seenFirstFend_) EndFrame(sink);
  // The next input starts afresh, its bytes before a first FEND being noise again.
  seenFirstFend_ = false;
}

}  // namespace morvik
