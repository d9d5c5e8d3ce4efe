// What differs between the ROC drivers' tag generations, given once by each driver: which
// parameter rows are taken, whether a row's data type text counts, how the points of a point
// type are numbered from the device's general configuration and I/O map, and the list online
// generation walks.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "drivers/honeywell_roc/common/roc/generation/parameter_rows.h"

namespace nx::roc {

// What a device's configuration says of its points: the general configuration and the I/O map.
struct DevicePoints {
  std::vector<std::uint8_t> configuration;
  std::vector<std::uint8_t> ioMap;
};

struct GenerationRules {
  // The master database's rows, in the order they are taken.
  std::u16string_view parameterQuery;
  int highestPointType = 255;  // rows of higher point types are skipped
  // Rows of these names (any case) are skipped.
  std::span<const std::u16string_view> skippedNames;
  // The row's data type text gives the tag's type (DataTypeOfText); else the tables' type.
  bool typeFromRow = true;
  // The logical numbers of the points of `pointType` the device has.
  std::vector<int> (*logicalNumbers)(int pointType, const DevicePoints& points) = nullptr;
  // The rows online generation walks (the driver's built-in list).
  std::span<const ParameterRow> (*onlineRows)() = nullptr;
};

}  // namespace nx::roc
