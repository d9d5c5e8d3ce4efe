// What differs between the ROC drivers' tag generations, given once by each driver: which
// parameter rows are taken, whether a row's data type text counts, what a row's tenth says of
// its bits, whether the firmware version is read, how the points of a point type are numbered
// from the device's general configuration and I/O map, and the rows online generation walks.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "drivers/honeywell_roc/common/roc/addresses.h"
#include "drivers/honeywell_roc/common/roc/generation/parameter_rows.h"

namespace nx::roc {

// What a device's configuration says of its points: the general configuration and the I/O map;
// and its firmware version, which decides the parameters and bit names it has.
struct DevicePoints {
  std::vector<std::uint8_t> configuration;
  std::vector<std::uint8_t> ioMap;
  float firmware = 0;
};

struct GenerationRules {
  // The master database's rows, in the order they are taken.
  std::u16string_view parameterQuery;
  int lowestPointType = 0;     // rows of lower point types are skipped
  int highestPointType = 255;  // and rows of higher ones
  // Rows of these names (any case) are skipped.
  std::span<const std::u16string_view> skippedNames;
  // The row's data type text gives the tag's type (DataTypeOfText); else the tables' type.
  bool typeFromRow = true;
  // Offline, the query whose first value is the firmware version ("Version"); none when empty.
  std::u16string_view versionQuery{};
  // Null: a row's tenth less one is the one bit its tags address ("54.3": bit 2). Otherwise the
  // tenth less one counts the bits of a byte parameter ("32.8": bits 0-6): the byte gets its
  // tags, and each bit this names on the device's firmware (null for none) a tag of its own.
  const char* (*bitName)(int pointType, int parameter, int bit, float firmware) = nullptr;
  // The check of a generated tag's address, which decides its type and access and whether it is
  // made (the driver's drv_IsAddressValid).
  int (*checkAddress)(const AddressRules& rules, std::u16string_view text, int& dataType, int& access,
                      CheckedAddress& checked) = CheckAddress;
  // The logical numbers of the points of `pointType` the device has.
  std::vector<int> (*logicalNumbers)(int pointType, const DevicePoints& points) = nullptr;
  // The rows online generation walks for a device of these points.
  std::vector<ParameterRow> (*onlineRows)(const DevicePoints& points) = nullptr;
};

}  // namespace nx::roc
