// Any bytes as conf.ini.
#include <cstdint>
#include <string_view>

#include "settings/settings.h"

// Applies any input as settings text to a fresh Settings, so each run starts from its defaults.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  morvik::Settings settings;
  morvik::ApplySettingsText(std::string_view(reinterpret_cast<const char*>(data), size), settings);
  return 0;
}
