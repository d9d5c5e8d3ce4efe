// Point tables for the tests: a few point types of the ROC models, laid out as their devices
// define them, with the limits of the ROC driver (point type 3 has parameters 19 and 20 only on
// the FloBoss models).
#pragma once

#include <array>
#include <string_view>

#include "drivers/honeywell_roc/common/roc/addresses.h"
#include "drivers/honeywell_roc/common/roc/point_tables.h"

namespace nx::roc::test {

inline constexpr std::string_view kFixtureTables = R"(
point 1 0xFFFF
point 3 0xFFFF name="Analog inputs"
point 12 0xFFFF
point 21 0xDB
point 22 0xDB set=21
param 1  0  1 String - 0  0xFFFF 0xFFFF
param 1  1  2 Byte   - 10 0xFFFF 0xFFFF
param 1  3  1 Byte   8 12 0xFFFF 0xFFFF
param 1  4  1 Byte   8 13 0xFFFF 0
param 1  5  3 DWord  - 14 0xFFFF 0xFFFF
param 1  8  2 Short  - 26 0xFFFF 0xFFFF
param 1  10 1 Word   - 30 0xFFFF 0xFFFF
param 1  11 1 String - 32 0xFFFF 0xFFFF
param 1  12 1 Word   - 42 0xFFFF 0xFFFF
param 1  13 9 Float  - 44 0xFFFF 0xFFFF
param 1  22 1 Word   - 80 0xFFFF 0
param 3  0  19 Float - 0  0xFFFF 0xFFFF
param 3  19 2 Float  - 76 0xFFFF 0xFFFF
param 12 0  6 Byte   - 0  0xFFFF 0xFFFF
param 12 6  2 Byte   - 6  0xFFFF 0xDA
param 12 8  1 Date   - 8  0xFFFF 0xDA
param 12 9  2 Byte   - 14 0xFFFF 0xFFFF
param 21 0  1 String - 0  0xFFFF 0
param 21 1  1 Byte   - 20 0xFFFF 0
param 21 2  1 Byte   - 24 0xFFFF 0
)";

inline constexpr int kFloBoss407 = 0x42;
inline constexpr int kRocPac = 0x50;
inline constexpr std::array<ParameterLimit, 2> kFixtureLimits{{{3, 0x07, 18}, {12, 0x25, 8}}};

inline const PointTables& FixtureTables() {
  static const PointTables tables = LoadPointTables(kFixtureTables).tables;
  return tables;
}

inline AddressRules FixtureRules(int modelFlags) {
  return {
      .tables = &FixtureTables(), .modelFlags = modelFlags, .limits = kFixtureLimits, .userFirst = 21, .userLast = 39};
}

}  // namespace nx::roc::test
