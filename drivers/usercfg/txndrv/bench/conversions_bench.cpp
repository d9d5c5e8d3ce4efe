// The user-configurable driver's data services at speed: nanoseconds per encode and decode of
// each numeric format code, MB/s of each checksum kind over 4 KiB, and the ASCII integer and
// real formats (20, 21) against glibc's snprintf, strtol and strtod on the same values in the
// same run (ratio: the driver's time over the C library's).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "drivers/usercfg/txndrv/checksums.h"
#include "drivers/usercfg/txndrv/date_formats.h"
#include "drivers/usercfg/txndrv/value_converter.h"
#include "tools/txnedit/model/format_table.h"

namespace {

using nx::txn::CTxnDataFormat;
using nx::txndrv::TxnValueConverter;

// A format of each code with the options its family needs (fixed-length ASCII fields of 8).
CTxnDataFormat FormatOf(DWORD code) {
  CTxnDataFormat format;
  format.SetFormat(code);
  // Set for every code first; 67 and 68 replace it with 6 further down, so this line has to stay
  // ahead of that one.
  format.SetDataLength(8);
  // BitFieldOf in binary_formats.cpp reads these as start bit 4, 8 bits and raw layout 3. The 12
  // kept of 12.34 is therefore stored as 12 << 4 = 192, in the bytes C0 00 00 00.
  if (code == 32) {
    format.SetOption(0, 4);
    format.SetOption(1, 8);
    format.SetOption(2, 3);
  }
  if (code == 20 || code == 51 || code == 67) format.SetOption(1, 1);
  if (code == 33) format.SetOption(1, 2);
  if (code == 21 || code == 68) {
    format.SetOption(1, 2);
    format.SetOption(2, 1);
  }
  if (code == 67 || code == 68) format.SetDataLength(6);
  return format;
}

// Built on the first call and kept until the program ends, so the pointer handed to SetFormatTable
// outlives the format of each run.
nx::txn::CTxnFormatTable& Table() {
  static nx::txn::CTxnFormatTable table = [] {
    nx::txn::CTxnFormatTable made;
    made.SetDataCharacterCount(4);
    made.SetFormatCharacterPosition(0);
    auto* item = new nx::txn::CTxnFormatItem;
    item->SetFormatCharacter('A');
    item->SetMultiplier(0, -2);
    made.AddItem(item);
    return made;
  }();
  return table;
}

void BM_EncodeAndDecode(benchmark::State& state) {
  const auto code = static_cast<DWORD>(state.range(0));
  TxnValueConverter converter;
  CTxnDataFormat format = FormatOf(code);
  format.SetFormatTable(&Table());
  std::vector<BYTE> field(nx::txndrv::kFieldSize);
  double value = 12.34;
  // One untimed round trip first: a code that the converter refuses is reported as an error
  // instead of being timed on its failure path.
  if (!converter.EncodeNumber(field, value, false, format) || !converter.DecodeNumber(value, false, field, format)) {
    state.SkipWithError("not a numeric format");
    return;
  }
  for (auto _ : state) {
    // Encodes the literal and not `value`, which the decode below overwrites; a format that drops
    // the fraction would otherwise change the input after the first pass.
    benchmark::DoNotOptimize(converter.EncodeNumber(field, 12.34, false, format));
    benchmark::DoNotOptimize(converter.DecodeNumber(value, false, field, format));
  }
  // The 2 is the conversions in one iteration. The rate flag multiplies it by the iterations and
  // divides by the time, and kInvert turns that into time per conversion: 1,000,000 iterations in
  // 0.1 s are 20,000,000 conversions a second, or 50 ns each.
  state.counters["ns/conversion"] =
      benchmark::Counter(2, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
// Every format code but those of texts and of dates and times, which carry no number.
constexpr DWORD kHighestFormatCode = 68;
constexpr std::array<DWORD, 7> kStringFormatCodes = {22, 36, 59, 60, 61, 65, 66};

// Called through Apply while the benchmarks are registered, before main runs; the code table is
// constexpr, so it is ready by then. Each code left over becomes one run, which finds it in
// state.range(0).
void NumericFormatCodes(benchmark::internal::Benchmark* benchmark) {
  for (DWORD code = 0; code <= kHighestFormatCode; ++code) {
    const bool isString =
        std::find(kStringFormatCodes.begin(), kStringFormatCodes.end(), code) != kStringFormatCodes.end();
    if (!isString && !nx::txndrv::IsDateTimeFormat(code)) benchmark->Arg(code);
  }
}
BENCHMARK(BM_EncodeAndDecode)->Apply(NumericFormatCodes)->Unit(benchmark::kNanosecond);

void BM_Checksum(benchmark::State& state) {
  std::vector<std::uint8_t> bytes(4096);
  // The fixed seed gives each kind of checksum the same 4096 bytes, so their speeds can be
  // compared.
  std::mt19937 random(1);
  for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
  const int kind = static_cast<int>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(nx::txndrv::ComputeChecksum(kind, bytes));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes.size()));
}
// DenseRange includes both of its ends, hence the count less one.
BENCHMARK(BM_Checksum)->DenseRange(0, nx::txndrv::kChecksumKindCount - 1);

// The same values through the driver and through the C library, timed in turn.
constexpr int kValues = 1000;

// Seeded alike on each call, so the encode and decode comparisons work on the same numbers. Cut to
// integers they need at most six characters, sign included, and fit the field of 8.
std::vector<double> Values() {
  std::vector<double> values(kValues);
  std::mt19937 random(2);
  std::uniform_real_distribution<double> spread(-99999.0, 99999.0);
  for (double& v : values) v = spread(random);
  return values;
}

// Both sides run in turn within each iteration, so a change in the machine's speed during the run
// falls on both. Each callable has to do exactly kValues conversions, because the totals are
// divided by iterations times kValues. A ratio below 1 means the driver was faster.
template <class Ours, class Theirs>
void Compare(benchmark::State& state, Ours&& ours, Theirs&& theirs) {
  using Clock = std::chrono::steady_clock;
  Clock::duration oursTime{}, theirsTime{};
  for (auto _ : state) {
    const auto start = Clock::now();
    ours();
    const auto middle = Clock::now();
    theirs();
    // The second interval is closed before either sum is updated, which keeps the bookkeeping for
    // the driver's time out of the library's.
    theirsTime += Clock::now() - middle;
    oursTime += middle - start;
  }
  const double runs = static_cast<double>(state.iterations()) * kValues;
  const double oursNs = std::chrono::duration<double, std::nano>(oursTime).count() / runs;
  const double theirsNs = std::chrono::duration<double, std::nano>(theirsTime).count() / runs;
  state.counters["driver ns"] = oursNs;
  state.counters["glibc ns"] = theirsNs;
  state.counters["ratio"] = oursNs / theirsNs;
}

void BM_AsciiIntegerEncodeVsSnprintf(benchmark::State& state) {
  const std::vector<double> values = Values();
  TxnValueConverter converter;
  CTxnDataFormat format = FormatOf(20);
  std::vector<BYTE> field(nx::txndrv::kFieldSize);
  char text[32];
  Compare(
      state,
      [&] {
        for (double v : values) benchmark::DoNotOptimize(converter.EncodeNumber(field, v, false, format));
      },
      [&] {
        for (double v : values) benchmark::DoNotOptimize(std::snprintf(text, sizeof text, "%8d", static_cast<int>(v)));
      });
}
BENCHMARK(BM_AsciiIntegerEncodeVsSnprintf);

void BM_AsciiRealEncodeVsSnprintf(benchmark::State& state) {
  const std::vector<double> values = Values();
  TxnValueConverter converter;
  CTxnDataFormat format = FormatOf(21);
  std::vector<BYTE> field(nx::txndrv::kFieldSize);
  char text[32];
  Compare(
      state,
      [&] {
        for (double v : values) benchmark::DoNotOptimize(converter.EncodeNumber(field, v, false, format));
      },
      [&] {
        for (double v : values) benchmark::DoNotOptimize(std::snprintf(text, sizeof text, "%8.2f", v));
      });
}
BENCHMARK(BM_AsciiRealEncodeVsSnprintf);

// Fields printed once, then read by the driver and by strtol or strtod.
template <DWORD kCode>
void DecodeVsLibrary(benchmark::State& state) {
  const std::vector<double> values = Values();
  TxnValueConverter converter;
  CTxnDataFormat format = FormatOf(kCode);
  // Eight characters, the length FormatOf sets for 20 and 21, and a NUL that strtol and strtod
  // need to stop at. A change of that length has to be made here and in the copy below too.
  std::vector<std::array<BYTE, 9>> fields(values.size());
  std::vector<BYTE> out(nx::txndrv::kFieldSize);
  // The fields are printed ahead of Compare, so the encoding is not part of either time.
  for (std::size_t i = 0; i < values.size(); ++i) {
    converter.EncodeNumber(out, values[i], false, format);
    std::copy(out.begin(), out.begin() + 8, fields[i].begin());
    fields[i][8] = 0;
  }
  double value = 0;
  Compare(
      state,
      [&] {
        for (const auto& f : fields) benchmark::DoNotOptimize(converter.DecodeNumber(value, false, f, format));
      },
      [&] {
        for (const auto& f : fields) {
          const char* text = reinterpret_cast<const char*>(f.data());
          // kCode is a template argument, so the choice is settled at compile time and costs the
          // timed loop nothing. A code other than 20 is measured against strtod.
          benchmark::DoNotOptimize(kCode == 20 ? static_cast<double>(std::strtol(text, nullptr, 10))
                                               : std::strtod(text, nullptr));
        }
      });
}
void BM_AsciiIntegerDecodeVsStrtol(benchmark::State& state) { DecodeVsLibrary<20>(state); }
void BM_AsciiRealDecodeVsStrtod(benchmark::State& state) { DecodeVsLibrary<21>(state); }
BENCHMARK(BM_AsciiIntegerDecodeVsStrtol);
BENCHMARK(BM_AsciiRealDecodeVsStrtod);

}  // namespace
