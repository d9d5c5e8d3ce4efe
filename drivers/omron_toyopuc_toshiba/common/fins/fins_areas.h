// The controllers of the Omron FINS drivers and their memory: the models and their families
// (C, CV, CS), each family's memory areas with their FINS area codes, and the highest address
// of each area per model with the model's expansion memory banks. What the three FINS drivers
// do differently is data too (`FinsDialect`): their models, the timer/counter bits of the
// serial driver, how the request size limits strings and arrays, and where strings may stand.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "common/values/datatype.h"

namespace nx::omron {

enum class FinsFamily : std::uint8_t { C = 0, CV = 1, CS = 2 };

// What an area is, whatever its name in the family (the block key holds it).
enum class FinsAreaKind : std::uint8_t {
  Cio = 0,
  Timer = 1,
  Counter = 2,
  TimerStatus = 3,
  CounterStatus = 4,
  Dm = 5,
  Em = 6,
  Lr = 7,
  Hr = 8,
  Ar = 9,
  Tr = 10,
  G = 11,
  TransitionFlag = 12,
  Step = 13,
  StepStatus = 14,
  Action = 15,
  IndexRegister = 16,
  DataRegister = 17,
  Work = 18,
  Task = 19,
};

inline constexpr std::uint8_t kNoBitCode = 0xFF;
// The expansion memory's current bank, word and bit access alike.
inline constexpr std::uint8_t kEmCurrentBank = 0x98;

struct FinsArea {
  std::u16string_view name;
  std::uint8_t wordCode = 0;
  std::uint8_t bitCode = kNoBitCode;
  std::uint16_t base = 0;
  bool writable = true;
  DATATYPE defaultType = DATATYPE_WORD;
  FinsAreaKind kind = FinsAreaKind::Cio;

  bool IsBitArea() const { return defaultType == DATATYPE_BOOLEAN; }
  bool IsWide() const { return defaultType == DATATYPE_DWORD; }
  bool IsBcdArea() const { return defaultType == DATATYPE_BCD; }
  bool HasBits() const { return bitCode != kNoBitCode; }
};

inline constexpr int kNoArea = -1;
inline constexpr std::size_t kMaxFamilyAreas = 16;

struct FinsModel {
  std::u16string_view name;
  FinsFamily family = FinsFamily::C;
  // Per area of the family's table, in its order: the highest address, or kNoArea.
  std::int32_t highest[kMaxFamilyAreas] = {};
  std::int32_t highestBank = kNoArea;  // the expansion memory banks are 0 to this
};

// The areas of a family, in the order of its hints.
std::span<const FinsArea> FamilyAreas(FinsFamily family);

struct FinsDialect {
  std::span<const FinsModel> models;
  // The C family's TC area has bit access (bit code 0x80): a TC bit is a Boolean.
  bool timerCounterBits = false;
  // The checks use half the device's request size (two characters a byte on a serial line).
  bool halvedRequestSize = false;
  // Strings are at most 512 bytes whatever the request size.
  bool stringsCappedAt512 = true;
  // Strings stand only in the data memory and expansion memory.
  bool stringsInDmAndEmOnly = false;
  // A bit number with an H or L suffix passes for types other than String, and text after the
  // suffix is not examined.
  bool lenientSuffix = false;
  // The longest string shown in the hints.
  int stringHintLength = 512;
};

// The models of the Ethernet and serial drivers: C200 to CJ1.
std::span<const FinsModel> FullFinsModels();
// The models of the peripheral-port driver: CS1 and CJ1.
std::span<const FinsModel> PeripheralFinsModels();

extern const FinsDialect kEthernetDialect;
extern const FinsDialect kSerialDialect;
extern const FinsDialect kToolbusDialect;

// The model's index in the dialect's list, case ignored; -1 when none.
int FinsModelIndex(const FinsDialect& dialect, std::u16string_view name);
const FinsModel* FinsModelAt(const FinsDialect& dialect, int index);

// The area's bit code in the dialect (the serial driver's TC bits).
std::uint8_t BitCodeOf(const FinsDialect& dialect, FinsFamily family, const FinsArea& area);

// The digits of `highest` (1 to 5).
int DigitsOf(std::int32_t highest);

}  // namespace nx::omron
