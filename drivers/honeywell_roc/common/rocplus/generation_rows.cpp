/*
 * Makes parameter rows from the catalogue for the points a device has, and gives each point type's
 * logical numbers. Both rest on the device's configuration bytes: a count of 0 leaves a type
 * without rows, and the same count says how many numbers are wanted. Only I/O types look for their
 * numbers in the I/O map.
 */
#include "drivers/honeywell_roc/common/rocplus/generation_rows.h"

#include <algorithm>
#include <array>
#include <span>
#include <string_view>

#include "drivers/honeywell_roc/common/roc/generation/parameter_rows.h"
#include "drivers/honeywell_roc/common/roc/generation/roc_points.h"
#include "platform/text/utf.h"

namespace nx::rocplus {
namespace {

constexpr int kCountOffset = 41;  // configuration byte T - 41 counts the points of type T
constexpr std::size_t kMapLengthByte = 10;
constexpr std::array<std::size_t, 3> kMapLengths = {160, 240, 224};
constexpr std::size_t kLongestMap = 240;
constexpr std::u16string_view kReserved[] = {u"RESERVED"};

// A type below 41, or one past the end of a short configuration, counts as 0. Type 85 has its
// count in byte 44.
int PointCount(int pointType, const roc::DevicePoints& points) {
  const int index = pointType - kCountOffset;
  if (index < 0 || static_cast<std::size_t>(index) >= points.configuration.size()) return 0;
  return points.configuration[static_cast<std::size_t>(index)];
}

// Configuration byte 10 chooses the length: 0 gives 160, 1 gives 240, 2 gives 224. An unknown code
// or a missing byte gives the longest.
std::size_t MapLength(const roc::DevicePoints& points) {
  if (points.configuration.size() <= kMapLengthByte) return kLongestMap;
  const std::uint8_t code = points.configuration[kMapLengthByte];
  return code < kMapLengths.size() ? kMapLengths[code] : kLongestMap;
}

bool IsIoPointType(int pointType) { return pointType == 85 || (pointType >= 100 && pointType <= 109); }

}  // namespace

std::vector<roc::ParameterRow> CatalogueRows(const roc::PointTables& catalogue, const roc::DevicePoints& points) {
  std::vector<roc::ParameterRow> rows;
  for (const roc::PointType& type : catalogue.Types()) {
    if (PointCount(type.number, points) == 0) continue;
    const std::u16string typeName = text::Utf8ToUtf16(type.name);
    for (const roc::ParameterEntry& entry : catalogue.ParametersOf(type)) {
      const std::u16string name = text::Utf8ToUtf16(entry.name);
      if (entry.minVersion > points.firmware || roc::NameIsOneOf(name, kReserved)) continue;
      // An entry may cover a run of parameters: first 4 and count 3 make rows for 4, 5 and 6, all
      // with the same name.
      for (int parameter = entry.first; parameter < entry.first + entry.count; ++parameter) {
        roc::ParameterRow row;
        row.pointType = type.number;
        row.name = typeName + u"-" + name;
        row.parameter = parameter;
        // Shifted by one because 0 means no bit: bit 0 becomes 1 and bit 7 becomes 8.
        row.tenth = entry.bits == roc::kNoBits ? 0 : entry.bits + 1;
        rows.push_back(std::move(row));
      }
    }
  }
  return rows;
}

std::vector<int> LogicalNumbers(int pointType, const roc::DevicePoints& points) {
  const int count = PointCount(pointType, points);
  // An empty map leaves the numbering to the count alone.
  if (!IsIoPointType(pointType)) return roc::NumbersFromMap(pointType, count, {});
  // The model's length may exceed the bytes received, and the span must not reach past them.
  const std::size_t searched = std::min(MapLength(points), points.ioMap.size());
  return roc::NumbersFromMap(pointType, count, std::span(points.ioMap).first(searched));
}

}  // namespace nx::rocplus
