/*
 * Cuts a byte stream that arrives in pieces of any size into messages and hands on the data of the
 * raw frames. Header and data progress live in the object, so a message may be split anywhere
 * between two calls. A length too large stops the deframer until it is restarted.
 */
#include "link/agw_deframer.h"

#include <algorithm>
#include <cstring>

namespace morvik {

namespace {

constexpr std::size_t kKindIndex = 4;
constexpr std::size_t kDataLengthIndex = 28;
constexpr std::uint8_t kRawFramesRequest = 'k';
constexpr std::uint8_t kRawFrame = 'K';

}  // namespace

std::array<std::uint8_t, kAgwHeaderLength> AgwRawFramesRequest() {
  std::array<std::uint8_t, kAgwHeaderLength> request{};
  request[kKindIndex] = kRawFramesRequest;
  return request;
}

std::optional<std::string> AgwDeframer::HeaderComplete() {
  dataLength_ = 0;
  // Least significant byte first: 0x2C 0x01 0x00 0x00 gives 44 + 256 = 300.
  for (std::size_t i = 0; i < 4; ++i)
    dataLength_ |= static_cast<std::uint64_t>(header_[kDataLengthIndex + i]) << (8 * i);
  if (dataLength_ > kAgwLongestData) {
    notAgw_ = true;
    return "not an AGWPE stream: a message of " + std::to_string(dataLength_) + " bytes announced";
  }
  dataLeft_ = dataLength_;
  rawFrame_ = header_[kKindIndex] == kRawFrame;
  kept_ = 0;
  return std::nullopt;
}

std::optional<std::string> AgwDeframer::Feed(std::span<const std::uint8_t> bytes,
                                             KissFrameSink& sink) {
  while (!notAgw_ && !bytes.empty()) {
    if (headerLength_ < kAgwHeaderLength) {
      const std::size_t take = std::min(bytes.size(), kAgwHeaderLength - headerLength_);
      std::memcpy(header_.data() + headerLength_, bytes.data(), take);
      headerLength_ += take;
      bytes = bytes.subspan(take);
      if (headerLength_ < kAgwHeaderLength) return std::nullopt;
      if (auto problem = HeaderComplete()) return problem;
    }
    // Runs in the same pass as a completed header, so that a message without data ends at once,
    // even when no bytes are left.
    const auto take = static_cast<std::size_t>(std::min<std::uint64_t>(bytes.size(), dataLeft_));
    // Bytes beyond the frame buffer are dropped but still counted off, and the sink gets the full
    // length beside the kept part.
    if (rawFrame_ && kept_ < frame_.size()) {
      const std::size_t keep = std::min(take, frame_.size() - kept_);
      std::memcpy(frame_.data() + kept_, bytes.data(), keep);
      kept_ += keep;
    }
    dataLeft_ -= take;
    bytes = bytes.subspan(take);
    if (dataLeft_ > 0) return std::nullopt;
    if (rawFrame_ && kept_ > 0)
      sink.TakeFrame(std::span(frame_.data(), kept_), static_cast<std::size_t>(dataLength_));
    // An empty header makes the next byte the start of a new message.
    headerLength_ = 0;
  }
  return std::nullopt;
}

}  // namespace morvik
