// kiss-replay FILE PORT [FRAMES_PER_SECOND]: plays the frames of a KISS capture to every client
// that connects to 127.0.0.1:PORT, as a TNC hearing a pass would serve them: without their
// timestamp frames (the receiver gives each frame its time of arrival), at the given rate
// (default 10), one client after the other. For the window's pictures and for trying the live
// link without a radio.
#include <array>
#include <asio.hpp>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "decoding/timestamp_frame.h"
#include "input/kiss_framer.h"

namespace {

class Frames final : public morvik::KissFrameSink {
 public:
  void TakeFrame(std::span<const std::uint8_t> kept, std::size_t) override {
    if (!morvik::IsTimestampFrame(kept)) frames.emplace_back(kept.begin(), kept.end());
  }
  std::vector<std::vector<std::uint8_t>> frames;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4) {
    std::fputs("usage: kiss-replay FILE PORT [FRAMES_PER_SECOND]\n", stderr);
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
  if (!in.eof() && in.fail()) {
    std::fprintf(stderr, "kiss-replay: cannot read %s\n", argv[1]);
    return 1;
  }
  Frames frames;
  morvik::KissFramer framer;
  framer.Feed(bytes, frames);
  framer.Finish(frames);
  const double rate = argc == 4 ? std::stod(argv[3]) : 10.0;
  const auto pause = std::chrono::duration<double>(rate > 0 ? 1.0 / rate : 0.0);

  asio::io_context io;
  asio::ip::tcp::acceptor acceptor(
      io, asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"),
                                  static_cast<std::uint16_t>(std::stoi(argv[2]))));
  for (;;) {
    asio::ip::tcp::socket client(io);
    acceptor.accept(client);
    asio::error_code error;
    for (const auto& frame : frames.frames) {
      std::vector<std::uint8_t> framed;
      morvik::AppendKissFrame(frame, framed);
      asio::write(client, asio::buffer(framed), error);
      if (error) break;
      std::this_thread::sleep_for(pause);
    }
    // Then silence, as between passes, until the client leaves.
    std::array<char, 256> ignored{};
    while (!error) client.read_some(asio::buffer(ignored), error);
  }
}
