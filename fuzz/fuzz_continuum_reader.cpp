// Any bytes as a Continuum file, merged twice (the second merge meets every key again) and charted
// in both modes.
#include "fuzz_session.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace morvik;
  const std::string path = fuzzing::WriteInput("input.csv", data, size);
  fuzzing::FuzzSession fuzz(size % 2 == 0 ? '.' : ',');
  for (int round = 0; round < 2; ++round) fuzz.session.ReadContinuumFile(path);
  fuzz.session.ShowSignalOfCompletePass(false);
  return 0;
}
