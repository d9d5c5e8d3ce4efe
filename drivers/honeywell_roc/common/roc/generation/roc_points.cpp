/*
 * Works out which logical numbers the points of a type have on a device. RocCountIndex finds the
 * configuration byte that holds the count, RocLogicalNumbers reads it and limits the map to its
 * searched part, and NumbersFromMap hands out the numbers. A type without a count index skips the
 * map and gets the single number 0.
 */
#include "drivers/honeywell_roc/common/roc/generation/roc_points.h"

#include <algorithm>
#include <array>

namespace nx::roc {
namespace {

constexpr std::size_t kSearchedMapBytes = 70;
constexpr int kFirstRunType = 22;
constexpr int kLastRunType = 59;
constexpr std::size_t kRunIndexOffset = 18;  // point types 22-59 count at 40-77

struct CountIndex {
  int pointType;
  std::size_t index;
};

constexpr std::array<CountIndex, 12> kCountIndexes{{
    {0, 19},
    {1, 0},
    {2, 2},
    {3, 1},
    {4, 3},
    {5, 5},
    {6, 6},
    {8, 8},
    {14, 17},
    {16, 12},
    {17, 16},
    {86, 9},
}};

}  // namespace

std::optional<std::size_t> RocCountIndex(int pointType) {
  if (pointType >= kFirstRunType && pointType <= kLastRunType)
    return static_cast<std::size_t>(pointType) + kRunIndexOffset;
  for (const CountIndex& c : kCountIndexes) {
    if (c.pointType == pointType) return c.index;
  }
  return std::nullopt;
}

std::vector<int> RocLogicalNumbers(int pointType, const DevicePoints& points) {
  const auto index = RocCountIndex(pointType);
  if (!index) return {0};
  // A configuration too short to hold the byte, as before anything was read, counts as no points,
  // so the type gets no tags.
  const int count = *index < points.configuration.size() ? points.configuration[*index] : 0;
  const std::size_t searched = std::min(kSearchedMapBytes, points.ioMap.size());
  return NumbersFromMap(pointType, count, std::span(points.ioMap).first(searched));
}

std::vector<int> NumbersFromMap(int pointType, int count, std::span<const std::uint8_t> map) {
  std::vector<int> logical;
  std::size_t from = 0;
  // The position in the map carries over between points, so no entry is used twice. Type 3 with
  // count 3 on the map {3, 1, 3} takes 0 and 2; the third point would take k = 2, finds it used
  // and gets 3.
  for (int k = 0; k < count; ++k) {
    while (from < map.size() && map[from] != pointType) ++from;
    if (from < map.size()) {
      logical.push_back(static_cast<int>(from++));
      continue;
    }
    int number = k;
    while (std::find(logical.begin(), logical.end(), number) != logical.end()) ++number;
    logical.push_back(number);
  }
  return logical;
}

}  // namespace nx::roc
