#include "drivers/protocols/ti505/packed_segments.h"

#include <algorithm>
#include <array>

namespace nx::ti505 {
namespace {

constexpr std::uint16_t kMaxPage = 1023;
constexpr std::uint16_t kMaxOffset = 1024;
constexpr std::uint16_t kPagedSegmentWord = 0x7800;
constexpr std::uint16_t kNumberedSegmentWord = 0x7FC0;
constexpr std::uint16_t kNumberedWideSegmentWord = 0xFFC0;
constexpr std::uint16_t kSegmentStride = 2048;

constexpr std::array kSegments = std::to_array<Ti505PackedSegment>({
    {1, 0, 1024, false}, {2, 1, 1024, false},  {9, 12, 1024, true},  {10, 14, 1024, true},  {14, 8, 128, true},
    {15, 8, 128, true},  {16, 10, 30, true},   {17, 10, 30, true},   {26, 4, 1024, true},   {27, 3, 1024, true},
    {192, 0, 512, true}, {193, 4, 1024, true}, {194, 6, 1024, true}, {195, 12, 1024, true}, {196, 14, 1024, true},
    {32, 6, 0, false},   {33, 8, 0, false},    {34, 7, 0, false},    {35, 23, 0, false},    {36, 24, 0, false},
    {37, 1, 0, false},   {38, 18, 0, false},   {39, 17, 0, false},   {40, 25, 0, false},    {41, 26, 0, false},
    {42, 21, 0, false},  {43, 2, 0, false},    {44, 3, 0, false},    {45, 9, 0, false},     {47, 10, 0, false},
    {48, 5, 0, false},   {49, 4, 0, false},    {50, 31, 0, false},   {51, 32, 0, false},    {52, 33, 0, false},
    {53, 28, 0, false},  {54, 27, 0, false},   {55, 34, 0, false},   {75, 29, 0, false},    {76, 30, 0, false},
    {77, 49, 0, false},  {78, 50, 0, false},   {79, 55, 0, false},   {80, 35, 0, false},    {81, 36, 0, false},
    {82, 11, 0, false},  {83, 20, 0, false},   {84, 19, 0, false},   {85, 37, 0, false},    {86, 38, 0, false},
    {87, 22, 0, false},  {88, 12, 0, false},   {89, 13, 0, false},   {91, 47, 0, false},    {92, 43, 0, false},
    {93, 44, 0, false},  {94, 45, 0, false},   {95, 40, 0, false},   {96, 39, 0, false},    {97, 46, 0, false},
    {113, 41, 0, false}, {114, 42, 0, false},  {115, 56, 0, false},
});

// The discretes, read word by word, only on a TI565.
constexpr std::array kTi565Segments = std::to_array<Ti505PackedSegment>({
    {6, 52, 0, false},
    {7, 53, 0, false},
    {8, 54, 0, false},
});

const Ti505PackedSegment* FindIn(std::span<const Ti505PackedSegment> rows, std::uint8_t code) {
  const auto found =
      std::find_if(rows.begin(), rows.end(), [code](const Ti505PackedSegment& row) { return row.code == code; });
  return found == rows.end() ? nullptr : &*found;
}

}  // namespace

std::span<const Ti505PackedSegment> Ti505PackedSegments() { return kSegments; }

const Ti505PackedSegment* FindPackedSegment(std::uint8_t code, bool ti565) {
  if (const auto* row = FindIn(kSegments, code)) return row;
  return ti565 ? FindIn(kTi565Segments, code) : nullptr;
}

std::optional<PackedLocation> LocatePacked(const Ti505PackedSegment& row, std::uint32_t number, bool wide) {
  if (number == 0) return std::nullopt;
  if (row.size == 0) {
    if (number > 0xFFFF) return std::nullopt;
    const std::uint16_t base = wide ? kNumberedWideSegmentWord : kNumberedSegmentWord;
    return PackedLocation{static_cast<std::uint16_t>(base | row.segment), static_cast<std::uint16_t>(number)};
  }
  const std::uint32_t page = (number - 1) / row.size;
  const std::uint32_t offset = (number - 1) % row.size + (row.offsetFromOne ? 1 : 0);
  if (page > kMaxPage || offset > kMaxOffset) return std::nullopt;
  return PackedLocation{static_cast<std::uint16_t>(kPagedSegmentWord + page),
                        static_cast<std::uint16_t>(row.segment * kSegmentStride + offset)};
}

}  // namespace nx::ti505
