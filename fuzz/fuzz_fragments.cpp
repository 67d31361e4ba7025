// Any fragment frames: the input is cut into frames (a length byte, then that many bytes, each
// frame given the fragment marker), taken in by the decoder, and every announced file is
// reassembled, checked, renamed and filled.
#include <algorithm>

#include "fuzz_session.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace morvik;
  fuzzing::FuzzSession fuzz;
  testing::KissRecording recording;
  std::size_t at = 0;
  while (at < size) {
    const std::size_t declared = data[at++];
    const std::size_t length = std::min(declared, size - at);
    testing::Bytes frame = testing::SatelliteHeader();
    frame.insert(frame.end(), {0xFF, 0xFF, 0xE0});
    frame.insert(frame.end(), data + at, data + at + length);
    recording.Frame(frame);
    at += length;
  }
  const std::string path = fuzzing::Workspace().File("fragments.kss");
  recording.WriteTo(path);
  fuzz.dialogs.Choose({path});
  fuzz.session.LoadKissFiles();
  const std::size_t entries = fuzz.session.State().fragments.Catalogue().Entries().size();
  for (std::size_t i = 0; i < entries; ++i) {
    fuzz.session.OpenCatalogueEntry(i);
    fuzz.session.WriteFilledFile();
  }
  fuzz.session.AssembleAllFiles();
  fuzz.session.WriteFragmentDump();
  return 0;
}
