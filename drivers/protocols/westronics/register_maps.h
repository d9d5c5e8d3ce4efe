// The models of the Westronics recorders and controllers and the register map of each: which
// ranges of an area hold 16-bit words, 32-bit integers or 32-bit floats (a 32-bit range numbers
// its values one register each), and the point tables from which a device's tags are made.
#pragma once

#include <cstdint>
#include <span>

namespace nx::westronics {

enum class Model : std::uint8_t { Series1200, Series1600, Series3000, SM100, SV100, SV180, SV180v2 };
inline constexpr int kModelCount = 7;

// What a range holds by default.
enum class RangeKind : std::uint8_t { None, Coil, Word, DWord, Float };

struct RegisterRange {
  std::uint32_t first = 0;  // 0-based
  std::uint32_t last = 0;   // 0xFFFF: to the area's end
  unsigned width = 0;       // bits of one register: 1, 16 or 32; 0 where the model has no such area
  RangeKind kind = RangeKind::None;
};

// The range of `area` (its digit) that holds the 0-based `number`; `oneBy32` is the device's
// choice of one 32-bit register per float, which only the SV180 (2.0) map heeds.
RegisterRange RangeOf(Model model, std::uint8_t area, std::uint32_t number, bool oneBy32);

// The ranges of an area in their order, for the address hints.
std::span<const RegisterRange> RangesOf(Model model, std::uint8_t area, bool oneBy32);

// One run of points of a point table: point i is at area `area`, register base + i * stride
// (1-based, as addresses are written).
enum class PointKind : std::uint8_t { Data = 0, ScaleLow = 1, ScaleHigh = 2 };
enum class PointType : std::uint8_t { Short, Float };

struct PointRun {
  PointKind kind = PointKind::Data;
  std::uint8_t area = 3;
  std::uint16_t base = 1;
  std::uint16_t stride = 1;
  std::uint16_t count = 0;
  PointType type = PointType::Float;
  bool writable = false;
};

// The point table of the model (the SV180 (2.0)'s by its float format).
std::span<const PointRun> PointTableOf(Model model, bool oneBy32);

}  // namespace nx::westronics
