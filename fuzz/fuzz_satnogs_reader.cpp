// Any bytes as a SatNOGS export, through "Open SatNOGS CSV".
#include "fuzz_session.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace morvik;
  const std::string path = fuzzing::WriteInput("input.csv", data, size);
  fuzzing::FuzzSession fuzz;
  fuzz.session.LoadSatnogsFiles({path});
  return 0;
}
