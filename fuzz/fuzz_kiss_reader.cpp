// Any bytes as a KISS capture, through "Open Kiss File".
#include "fuzz_session.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace morvik;
  const std::string path = fuzzing::WriteInput("input.kss", data, size);
  fuzzing::FuzzSession fuzz;
  fuzz.session.LoadKissFiles({path});
  return 0;
}
