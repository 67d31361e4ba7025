// "0.00" texts per value, as the CSV export writes 44 of them a record: the exact conversion by
// std::to_chars that NumberFormat used alone, next to NumberFormat's AppendFixed2 and WriteFixed2.
#include <benchmark/benchmark.h>

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "decoding/frame_decoder.h"
#include "text/number_format.h"

namespace {

using namespace morvik;

constexpr std::int64_t kValueCount = 44'000;

// The record values of telemetry frames of random bytes, decoded as the program decodes them.
std::vector<double> DecoderValues() {
  std::mt19937_64 random(1);
  FrameDecoder decoder;
  std::vector<std::uint8_t> frame(140);
  std::vector<double> values;
  while (std::ssize(values) < kValueCount) {
    for (std::uint8_t& byte : frame) byte = random() & 0xFF;
    frame[0] = 0;  // KISS data frame
    for (int i = 0; i < 6; ++i) frame[static_cast<std::size_t>(8 + i)] = "QX9ZZ "[i] << 1;
    frame[17] = 0xFF;  // FrameBuffer 18 to 20: a telemetry frame
    frame[18] = 0xFF;
    frame[19] = 0xF0;
    decoder.Take({FrameOrigin::kKiss, frame, {}, false});
    const auto record = decoder.Records().Record(decoder.Records().RecordCount()).values;
    values.insert(values.end(), record.begin(), record.end());
  }
  return values;
}

// Random significands of binary exponents -10 to 40 (1e-3 to 2e12), either sign.
std::vector<double> RandomValues() {
  std::mt19937_64 random(2);
  std::uniform_int_distribution<int> exponent(-10, 40);
  std::vector<double> values;
  for (std::int64_t i = 0; i < kValueCount; ++i) {
    const double significand = 1.0 + static_cast<double>(random() >> 12) * 0x1p-52;
    const double value = std::ldexp(significand, exponent(random));
    values.push_back((random() & 1) != 0 ? -value : value);
  }
  return values;
}

// Random bit patterns: about half of them too large for anything but the exact conversion.
std::vector<double> RandomBitPatterns() {
  std::mt19937_64 random(3);
  std::vector<double> values;
  for (std::int64_t i = 0; i < kValueCount; ++i) values.push_back(std::bit_cast<double>(random()));
  return values;
}

std::vector<double> Mix(std::int64_t which) {
  if (which == 0) return DecoderValues();
  if (which == 1) return RandomValues();
  return RandomBitPatterns();
}

constexpr std::array<const char*, 3> kMixNames{"decoder values", "random values",
                                               "random bit patterns"};

// The conversion as it was: std::to_chars alone, then the separator and no negative zero.
void AppendFixed2ByToChars(std::string& out, double value, char separator) {
  std::array<char, 400> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                    std::chars_format::fixed, 2);
  std::string_view text(buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data()));
  if (text == "-0.00") text.remove_prefix(1);
  const std::size_t start = out.size();
  out += text;
  const std::size_t point = out.find('.', start);
  if (point != std::string::npos) out[point] = separator;
}

// Time per value: the time per iteration divided by the values of one iteration.
void CountValues(benchmark::State& state, std::size_t values) {
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values));
  state.counters["time_per_value"] = benchmark::Counter(
      static_cast<double>(values),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.SetLabel(kMixNames[static_cast<std::size_t>(state.range(0))]);
}

// Each iteration writes the values into one text, as an export fills its line buffer.
void BM_Fixed2ToChars(benchmark::State& state) {
  const std::vector<double> values = Mix(state.range(0));
  std::string text;
  for (auto _ : state) {
    text.clear();
    for (const double value : values) {
      AppendFixed2ByToChars(text, value, ',');
      text += ';';
    }
    benchmark::DoNotOptimize(text.data());
  }
  CountValues(state, values.size());
}

void BM_AppendFixed2(benchmark::State& state) {
  const std::vector<double> values = Mix(state.range(0));
  const NumberFormat format(',');
  std::string text;
  for (auto _ : state) {
    text.clear();
    for (const double value : values) {
      format.AppendFixed2(text, value);
      text += ';';
    }
    benchmark::DoNotOptimize(text.data());
  }
  CountValues(state, values.size());
}

void BM_WriteFixed2(benchmark::State& state) {
  const std::vector<double> values = Mix(state.range(0));
  const NumberFormat format(',');
  std::vector<char> text(values.size() * (NumberFormat::kMaxFixed2Chars + 1));
  for (auto _ : state) {
    char* p = text.data();
    for (const double value : values) {
      p = format.WriteFixed2(p, value);
      *p++ = ';';
    }
    benchmark::DoNotOptimize(p);
  }
  CountValues(state, values.size());
}

BENCHMARK(BM_Fixed2ToChars)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AppendFixed2)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteFixed2)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}  // namespace
