/*
 * Adds and removes the extra bytes that tell data from frame markers. Doubling works on a set of
 * bytes, and the single-marker forms pass a set of one to the same code. Each removing function
 * walks the bytes as its adding counterpart wrote them and gives up at the first marker without
 * its partner.
 */
#include "drivers/protocols/common/byte_stuffing.h"

#include <algorithm>

namespace nx::protocols {
namespace {

bool InSet(std::span<const std::uint8_t> set, std::uint8_t b) {
  return std::find(set.begin(), set.end(), b) != set.end();
}

}  // namespace

std::vector<std::uint8_t> DoubleBytes(std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> doubled) {
  std::vector<std::uint8_t> out;
  // Room for the plain bytes only; each doubled byte may make the vector grow further.
  out.reserve(bytes.size());
  for (const std::uint8_t b : bytes) {
    out.push_back(b);
    if (InSet(doubled, b)) out.push_back(b);
  }
  return out;
}

std::optional<std::vector<std::uint8_t>> UndoubleBytes(std::span<const std::uint8_t> bytes,
                                                       std::span<const std::uint8_t> doubled) {
  std::vector<std::uint8_t> out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    out.push_back(bytes[i]);
    if (!InSet(doubled, bytes[i])) continue;
    if (i + 1 >= bytes.size() || bytes[i + 1] != bytes[i]) return std::nullopt;
    // Skipping the partner keeps pairs apart: 10 10 10 10 gives two bytes, and a run of three
    // fails at the third.
    ++i;
  }
  return out;
}

std::vector<std::uint8_t> DoubleMarkers(std::span<const std::uint8_t> bytes, std::uint8_t marker) {
  return DoubleBytes(bytes, {&marker, 1});
}

std::optional<std::vector<std::uint8_t>> UndoubleMarkers(std::span<const std::uint8_t> bytes, std::uint8_t marker) {
  return UndoubleBytes(bytes, {&marker, 1});
}

std::vector<std::uint8_t> StuffAfterMarker(std::span<const std::uint8_t> bytes, std::uint8_t marker,
                                           std::uint8_t inserted, std::size_t from) {
  std::vector<std::uint8_t> out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    out.push_back(bytes[i]);
    if (i >= from && bytes[i] == marker) out.push_back(inserted);
  }
  return out;
}

std::optional<std::vector<std::uint8_t>> UnstuffAfterMarker(std::span<const std::uint8_t> bytes, std::uint8_t marker,
                                                            std::uint8_t inserted, std::size_t from) {
  std::vector<std::uint8_t> out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    out.push_back(bytes[i]);
    // The index counts stuffed bytes here and plain bytes in StuffAfterMarker. Both name the same
    // place, since nothing is inserted before `from`.
    if (i < from || bytes[i] != marker) continue;
    if (i + 1 >= bytes.size() || bytes[i + 1] != inserted) return std::nullopt;
    ++i;
  }
  return out;
}

}  // namespace nx::protocols
