// The items of the controller's standard Modbus map that tag generation makes a tag of: the
// parameters of a loop, of a set-point programmer and of one of its segments, each at its
// register offset from the base of its loop, programmer or segment.
#pragma once

#include <cstdint>
#include <span>

#include "common/values/datatype.h"
#include "platform/win/types.h"

namespace nx::hc900 {

// What every generated and imported tag is scanned at, and its two accesses.
inline constexpr DWORD kTagScanRateMs = 500;
inline constexpr DWORD kReadWrite = 1;
inline constexpr DWORD kReadOnly = 0;

struct GeneratedItem {
  const char16_t* name;
  std::uint16_t offset;  // registers from the base
  std::int8_t bit;       // -1: the whole value
  DATATYPE type;
  DWORD access;  // 1 read/write, 0 read only
  const char16_t* description;
};

std::span<const GeneratedItem> LoopItems();                  // 33
std::span<const GeneratedItem> ProgrammerItems();            // 35
std::span<const GeneratedItem> ProgrammerAdditionalItems();  // 18
std::span<const GeneratedItem> SegmentItems();               // 22

}  // namespace nx::hc900
