// The controllers' element ranges: for each model, which elements (inputs X, outputs Y, relays
// M, steps S, timers T, counters C, data registers D) sit at which Modbus coils, discrete
// inputs and holding registers. Rows are numbered from 0 within a model in table order; a run
// of rows of one letter, kind and type whose elements follow on without a gap is one merged
// range (its bounds limit arrays, wide values and strings, and the address hints).
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "common/values/datatype.h"

namespace nx::virel {

enum class Model : std::uint8_t { R1, R2, R3, R4 };

// The kinds of element, as a second address letter names them.
inline constexpr char16_t kDiscreteInput = u'I';
inline constexpr char16_t kCoil = u'O';
inline constexpr char16_t kRegister = 0;

struct AddressRange {
  char16_t letter = 0;
  char16_t kind = kRegister;
  std::uint16_t first = 0;  // element numbers (X and Y: the octal number's value)
  std::uint16_t last = 0;
  std::uint32_t modbusFirst = 0;
  DATATYPE defaultType = DATATYPE_BOOLEAN;
  bool writable = true;
  int row = 0;

  bool Counter() const { return defaultType == DATATYPE_DWORD; }  // one 32-bit register an element
};

struct MergedRange {
  std::uint16_t first = 0;
  std::uint16_t last = 0;
};

std::span<const AddressRange> RangesOf(Model model);

// The row that holds `element` of `letter` and `kind`.
const AddressRange* FindRow(Model model, char16_t letter, char16_t kind, std::uint32_t element);
// Whether the model has any row of `letter` and `kind`.
bool HasRows(Model model, char16_t letter, char16_t kind);
// The merged range that holds `row`.
MergedRange MergedRangeOf(Model model, const AddressRange& row);

}  // namespace nx::virel
