// How the ROC driver numbers a point type's points: the general configuration holds the count
// of points of most point types (the index of each below), and the I/O map the point type at
// each I/O position; the points of a type take the positions whose map entry is their type (in
// the map's first 70 bytes) in order, and once there are no more the k-th point takes the number
// k, or the next one no point has yet: no two points share a number. A point type without a
// count has one point, logical number 0.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "drivers/honeywell_roc/common/roc/generation/generation_rules.h"

namespace nx::roc {

// The general configuration byte that counts the points of `pointType`; nothing for a type
// without one.
std::optional<std::size_t> RocCountIndex(int pointType);

std::vector<int> RocLogicalNumbers(int pointType, const DevicePoints& points);

// The logical numbers of `count` points of `pointType`: the positions of `map` whose entry is
// the type, in order; then, once there are no more, the k-th point takes k, or the next number
// no point has yet.
std::vector<int> NumbersFromMap(int pointType, int count, std::span<const std::uint8_t> map);

}  // namespace nx::roc
