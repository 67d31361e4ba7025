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
  fuzz.session.LoadKissFiles({path});
  const RowSource<CatalogueRow>& catalogue = *fuzz.session.Window().downloads.catalogue;
  for (std::int64_t i = 0; i < catalogue.Count(); ++i) {
    fuzz.session.OpenCatalogueEntry(catalogue.Row(i).id);
    fuzz.session.WriteFilledFile();
  }
  fuzz.session.AssembleAllFiles();
  fuzz.session.WriteFragmentDump();
  return 0;
}
