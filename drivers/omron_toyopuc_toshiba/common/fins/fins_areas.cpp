/*
 * Holds the constant tables behind the FINS address checks and hints, and the small lookups over
 * them. A model is found by name or index in its dialect's list, its family picks the area table
 * through `FamilyAreas`, and one position then serves both that table and the model's `highest`
 * array. The link between the two is position alone, so a row added, removed or moved in an area
 * table needs the same change in the `highest` list of each model of that family. The tables are
 * constants with static storage, so the spans and pointers handed out own nothing and stay valid.
 */
#include "drivers/omron_toyopuc_toshiba/common/fins/fins_areas.h"

#include <array>

#include "drivers/kit/text/text_cursor.h"

namespace nx::omron {
namespace {

using K = FinsAreaKind;
// In `highest` this marks an area the model lacks; as a row's last value it means no expansion
// memory banks. C500, for example, has it for AR, for EM and for the banks.
constexpr int X = kNoArea;

// IR, LR, HR and AR share code 0x80 and are told apart by their base. On C200 LR ends at 1000 + 63
// = 1063, just below HR's base 1064, and HR at 1064 + 99 = 1163, just below AR's 1164. A single TC
// row of kind Timer stands here, with no Counter row.
constexpr auto kFamilyC = std::to_array<FinsArea>({
    {u"IR", 0x80, 0x80, 0, true, DATATYPE_WORD, K::Cio},
    {u"TR", 0x80, 0x00, 2559, true, DATATYPE_WORD, K::Tr},
    {u"LR", 0x80, 0x80, 1000, true, DATATYPE_WORD, K::Lr},
    {u"HR", 0x80, 0x80, 1064, true, DATATYPE_WORD, K::Hr},
    {u"AR", 0x80, 0x80, 1164, true, DATATYPE_WORD, K::Ar},
    {u"TC", 0x81, kNoBitCode, 0, true, DATATYPE_BCD, K::Timer},
    {u"TS", 0x01, 0x01, 0, true, DATATYPE_BOOLEAN, K::TimerStatus},
    {u"DM", 0x82, 0x82, 0, true, DATATYPE_WORD, K::Dm},
    {u"EM", 0x90, 0x90, 0, true, DATATYPE_WORD, K::Em},
});

// Areas with one code split its element range by base: timers go up to 1023 while counters start
// at 2048, and index registers take 0 to 2 with the data registers from 3.
constexpr auto kFamilyCv = std::to_array<FinsArea>({
    {u"CIO", 0x80, 0x80, 0, true, DATATYPE_WORD, K::Cio},
    {u"TR", 0x80, 0x80, 2559, true, DATATYPE_WORD, K::Tr},
    {u"G", 0x80, 0x80, 2560, true, DATATYPE_WORD, K::G},
    {u"A", 0x80, 0x80, 2816, true, DATATYPE_WORD, K::Ar},
    {u"T", 0x81, kNoBitCode, 0, true, DATATYPE_BCD, K::Timer},
    {u"C", 0x81, kNoBitCode, 2048, true, DATATYPE_BCD, K::Counter},
    {u"TS", 0x01, 0x01, 0, true, DATATYPE_BOOLEAN, K::TimerStatus},
    {u"CS", 0x01, 0x01, 2048, true, DATATYPE_BOOLEAN, K::CounterStatus},
    {u"D", 0x82, 0x82, 0, true, DATATYPE_WORD, K::Dm},
    {u"TN", 0x03, 0x03, 0, true, DATATYPE_BOOLEAN, K::TransitionFlag},
    {u"ST", 0x84, kNoBitCode, 0, true, DATATYPE_WORD, K::Step},
    {u"STS", 0x04, 0x04, 0, true, DATATYPE_BOOLEAN, K::StepStatus},
    {u"E", 0x90, 0x90, 0, true, DATATYPE_WORD, K::Em},
    {u"AC", 0x1B, 0x1B, 0, false, DATATYPE_BOOLEAN, K::Action},
    {u"IR", 0x9C, kNoBitCode, 0, true, DATATYPE_WORD, K::IndexRegister},
    {u"DR", 0x9C, kNoBitCode, 3, true, DATATYPE_WORD, K::DataRegister},
});

// Word and bit access have different codes here, so the two columns can't be swapped or merged as
// in most CV rows. IR is the one DWORD area, which makes `IsWide` true and gives it 32-bit hints
// only.
constexpr auto kFamilyCs = std::to_array<FinsArea>({
    {u"CIO", 0xB0, 0x30, 0, true, DATATYPE_WORD, K::Cio},
    {u"W", 0xB1, 0x31, 0, true, DATATYPE_WORD, K::Work},
    {u"H", 0xB2, 0x32, 0, true, DATATYPE_WORD, K::Hr},
    {u"A", 0xB3, 0x33, 0, true, DATATYPE_WORD, K::Ar},
    {u"T", 0x89, kNoBitCode, 0, true, DATATYPE_BCD, K::Timer},
    {u"C", 0x89, kNoBitCode, 32768, true, DATATYPE_BCD, K::Counter},
    {u"TS", 0x09, 0x09, 0, true, DATATYPE_BOOLEAN, K::TimerStatus},
    {u"CS", 0x09, 0x09, 32768, true, DATATYPE_BOOLEAN, K::CounterStatus},
    {u"D", 0x82, 0x02, 0, true, DATATYPE_WORD, K::Dm},
    {u"E", 0xA0, 0x20, 0, true, DATATYPE_WORD, K::Em},
    {u"TK", 0x06, kNoBitCode, 0, false, DATATYPE_BOOLEAN, K::Task},
    {u"IR", 0xDC, kNoBitCode, 256, true, DATATYPE_DWORD, K::IndexRegister},
    {u"DR", 0xBC, kNoBitCode, 512, true, DATATYPE_WORD, K::DataRegister},
});

// Highest addresses in the order of the family's table; the last column is the highest bank.
constexpr FinsModel kCs1{
    u"CS1", FinsFamily::CS, {6143, 511, 1535, 959, 4095, 4095, 4095, 4095, 32767, 32767, 31, 15, 15}, 12};
constexpr FinsModel kCj1{
    u"CJ1", FinsFamily::CS, {6143, 511, 1535, 959, 4095, 4095, 4095, 4095, 32767, 32767, 31, 15, 15}, 12};

// A model's position is the index the lookups return, so moving a row changes what an index means.
// Indexes belong to one dialect: CS1 is 10 here but 0 in the peripheral list.
constexpr auto kFullModels = std::to_array<FinsModel>({
    {u"C200", FinsFamily::C, {511, 7, 63, 99, 27, 511, 511, 6655, 6143}, 7},
    {u"C500", FinsFamily::C, {63, 7, 31, 31, X, 127, 127, 511, X}, X},
    {u"C1000", FinsFamily::C, {255, 7, 63, 99, 27, 511, 511, 4095, X}, X},
    {u"C2000", FinsFamily::C, {255, 7, 63, 99, 27, 511, 511, 6655, X}, X},
    {u"CV500", FinsFamily::CV, {2555, 7, 255, 511, 511, 511, 511, 511, 8191, 511, 511, 511, X, 1023, 2, 2}, X},
    {u"CV1000",
     FinsFamily::CV,
     {2555, 7, 255, 511, 1023, 1023, 1023, 1023, 24575, 1023, 1023, 1023, 32765, 2047, 2, 2},
     7},
    {u"CV2000",
     FinsFamily::CV,
     {2555, 7, 255, 511, 1023, 1023, 1023, 1023, 24575, 1023, 1023, 1023, 32765, 2047, 2, 2},
     7},
    {u"CVM1-CPU01", FinsFamily::CV, {2555, 7, 255, 511, 511, 511, 511, 511, 8191, X, X, X, X, X, 2, 2}, X},
    {u"CVM1-CPU11", FinsFamily::CV, {2555, 7, 255, 511, 1023, 1023, 1023, 1023, 24575, X, X, X, X, X, 2, 2}, X},
    {u"CVM1-CPU21", FinsFamily::CV, {2555, 7, 255, 511, 1023, 1023, 1023, 1023, 24575, X, X, X, 32765, X, 2, 2}, 7},
    kCs1,
    kCj1,
});

constexpr auto kPeripheralModels = std::to_array<FinsModel>({kCs1, kCj1});

// Replaces the `kNoBitCode` of the C family's TC row, for dialects with `timerCounterBits`.
constexpr std::uint8_t kTimerCounterBitCode = 0x80;

}  // namespace

const FinsDialect kEthernetDialect{.models = kFullModels};
// The members not named here keep the defaults of `FinsDialect`, so changing a default there
// changes these dialects too.
const FinsDialect kSerialDialect{.models = kFullModels,
                                 .timerCounterBits = true,
                                 .halvedRequestSize = true,
                                 .stringsCappedAt512 = false,
                                 .stringHintLength = 256};
const FinsDialect kToolbusDialect{.models = kPeripheralModels,
                                  .stringsCappedAt512 = false,
                                  .stringsInDmAndEmOnly = true,
                                  .lenientSuffix = true,
                                  .stringHintLength = 128};

std::span<const FinsArea> FamilyAreas(FinsFamily family) {
  switch (family) {
    case FinsFamily::C:
      return kFamilyC;
    case FinsFamily::CV:
      return kFamilyCv;
    case FinsFamily::CS:
      return kFamilyCs;
  }
  // Reached for a value outside the enum; the empty span makes a loop over the areas do nothing.
  return {};
}

std::span<const FinsModel> FullFinsModels() { return kFullModels; }
std::span<const FinsModel> PeripheralFinsModels() { return kPeripheralModels; }

int FinsModelIndex(const FinsDialect& dialect, std::u16string_view name) {
  const std::u16string upper = kit::UpperAscii(name);
  for (std::size_t i = 0; i < dialect.models.size(); ++i) {
    // Both sides are put in upper case, so neither the caller's spelling nor the table's matters.
    if (kit::UpperAscii(dialect.models[i].name) == upper) return static_cast<int>(i);
  }
  return -1;
}

// Takes the -1 of `FinsModelIndex` as it comes and answers with null, so callers test the pointer,
// not the index.
const FinsModel* FinsModelAt(const FinsDialect& dialect, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= dialect.models.size()) return nullptr;
  return &dialect.models[static_cast<std::size_t>(index)];
}

// Use this rather than `area.bitCode` or `HasBits()`, which know nothing of the dialect and report
// no bit access for TC on the serial driver.
std::uint8_t BitCodeOf(const FinsDialect& dialect, FinsFamily family, const FinsArea& area) {
  if (dialect.timerCounterBits && family == FinsFamily::C && area.kind == FinsAreaKind::Timer) {
    return kTimerCounterBitCode;
  }
  return area.bitCode;
}

// Divides by ten until one digit is left: 6143, 614, 61, 6 gives 4. Zero and negative values give
// 1. The cap of 5 keeps the width a single character, which the hint formats rely on.
int DigitsOf(std::int32_t highest) {
  int digits = 1;
  for (std::int32_t rest = highest; rest >= 10 && digits < 5; rest /= 10) ++digits;
  return digits;
}

}  // namespace nx::omron
