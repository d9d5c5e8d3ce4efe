#include "drivers/protocols/westronics/register_maps.h"

namespace nx::westronics {
namespace {

constexpr std::uint32_t kEnd = 0xFFFF;

constexpr RegisterRange kCoils[] = {{0, kEnd, 1, RangeKind::Coil}};
constexpr RegisterRange kAllWords[] = {{0, kEnd, 16, RangeKind::Word}};
constexpr RegisterRange kAllFloats[] = {{0, kEnd, 32, RangeKind::Float}};

// Map A's and B's input registers, and B's holding registers.
constexpr RegisterRange kInputMap[] = {
    {0, 4999, 16, RangeKind::Word},     {5000, 5999, 32, RangeKind::DWord}, {6000, 6999, 16, RangeKind::Word},
    {7000, 7999, 32, RangeKind::Float}, {8000, kEnd, 16, RangeKind::Word},
};
// Map A's holding registers.
constexpr RegisterRange kHoldingMap[] = {
    {0, 5999, 16, RangeKind::Word},     {6000, 6999, 32, RangeKind::DWord}, {7000, 7999, 16, RangeKind::Word},
    {8000, 8999, 32, RangeKind::Float}, {9000, kEnd, 16, RangeKind::Word},
};

enum class Map : std::uint8_t { A, B, C, D };

Map MapOf(Model model) {
  switch (model) {
    case Model::Series1200:
    case Model::Series1600:
    case Model::SV100:
      return Map::A;
    case Model::SV180:
      return Map::B;
    case Model::Series3000:
    case Model::SM100:
      return Map::C;
    case Model::SV180v2:
      break;
  }
  return Map::D;
}

using PR = PointRun;
constexpr PointKind kData = PointKind::Data;
constexpr PointKind kLow = PointKind::ScaleLow;
constexpr PointKind kHigh = PointKind::ScaleHigh;
constexpr PointType kFloat = PointType::Float;
constexpr PointType kShort = PointType::Short;

constexpr PR kSeries1200[] = {
    {kData, 3, 7001, 1, 9, kFloat, false}, {kLow, 3, 7016, 2, 9, kFloat, false}, {kHigh, 3, 7017, 2, 9, kFloat, false}};
constexpr PR kSeries1600[] = {{kData, 3, 7001, 1, 15, kFloat, false},
                              {kLow, 3, 7016, 2, 15, kFloat, false},
                              {kHigh, 3, 7017, 2, 15, kFloat, false}};
constexpr PR kSeries3000[] = {{kData, 3, 1, 1, 99, kShort, false}};
constexpr PR kSm100[] = {{kData, 4, 10, 1, 100, kShort, true},
                         {kLow, 3, 1013, 10, 100, kShort, false},
                         {kHigh, 3, 1012, 10, 100, kShort, false}};
constexpr PR kSv100[] = {{kData, 3, 7001, 1, 36, kFloat, false},
                         {kLow, 3, 7037, 2, 36, kFloat, false},
                         {kHigh, 3, 7038, 2, 36, kFloat, false}};
constexpr PR kSv180[] = {{kData, 4, 7001, 1, 160, kFloat, true},
                         {kLow, 4, 7201, 2, 160, kFloat, true},
                         {kHigh, 4, 7202, 2, 160, kFloat, true}};
constexpr PR kSv180v2Split[] = {
    {kData, 4, 1, 2, 999, kFloat, true}, {kLow, 4, 2001, 4, 999, kFloat, true}, {kHigh, 4, 2003, 4, 999, kFloat, true}};
constexpr PR kSv180v2Whole[] = {
    {kData, 4, 1, 1, 999, kFloat, true}, {kLow, 4, 1001, 2, 999, kFloat, true}, {kHigh, 4, 1002, 2, 999, kFloat, true}};

}  // namespace

std::span<const RegisterRange> RangesOf(Model model, std::uint8_t area, bool oneBy32) {
  if (area == 0 || area == 1) return kCoils;
  if (area != 3 && area != 4) return {};
  switch (MapOf(model)) {
    case Map::A:
      return area == 3 ? std::span<const RegisterRange>(kInputMap) : std::span<const RegisterRange>(kHoldingMap);
    case Map::B:
      return kInputMap;
    case Map::C:
      return kAllWords;
    case Map::D:
      break;
  }
  return area == 4 && oneBy32 ? std::span<const RegisterRange>(kAllFloats) : std::span<const RegisterRange>(kAllWords);
}

RegisterRange RangeOf(Model model, std::uint8_t area, std::uint32_t number, bool oneBy32) {
  for (const RegisterRange& range : RangesOf(model, area, oneBy32)) {
    if (number >= range.first && number <= range.last) return range;
  }
  return {};
}

std::span<const PointRun> PointTableOf(Model model, bool oneBy32) {
  switch (model) {
    case Model::Series1200:
      return kSeries1200;
    case Model::Series1600:
      return kSeries1600;
    case Model::Series3000:
      return kSeries3000;
    case Model::SM100:
      return kSm100;
    case Model::SV100:
      return kSv100;
    case Model::SV180:
      return kSv180;
    case Model::SV180v2:
      break;
  }
  return oneBy32 ? std::span<const PointRun>(kSv180v2Whole) : std::span<const PointRun>(kSv180v2Split);
}

}  // namespace nx::westronics
