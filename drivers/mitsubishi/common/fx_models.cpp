#include "drivers/mitsubishi/common/fx_models.h"

#include <array>

namespace nx::mitsubishi {
namespace {

constexpr int kNone = -1;

constexpr std::array<FxDeviceRow, kFxDeviceCount> kDevices{{
    {"X", true, true, DATATYPE_BOOLEAN, true},
    {"Y", true, true, DATATYPE_BOOLEAN, false},
    {"M", false, true, DATATYPE_BOOLEAN, false},
    {"S", false, true, DATATYPE_BOOLEAN, false},
    {"T", false, false, DATATYPE_WORD, false},
    {"C", false, false, DATATYPE_WORD, false},
    {"TS", false, true, DATATYPE_BOOLEAN, true},
    {"CS", false, true, DATATYPE_BOOLEAN, true},
    {"D", false, false, DATATYPE_SHORT, false},
    {"M", false, true, DATATYPE_BOOLEAN, false},
    {"D", false, false, DATATYPE_SHORT, false},
    {"TR", false, true, DATATYPE_BOOLEAN, false},
    {"CR", false, true, DATATYPE_BOOLEAN, false},
    {"R", false, false, DATATYPE_WORD, false},
}};

// The highest numbers, a row per device in FxDevice's order, a column per controller in
// FxController's order: FX, FX2C, FX0, FX0N, FX2N, FX Open, FX3U.
constexpr int kHighest[kFxDeviceCount][kFxControllerCount] = {
    {255, 255, 15, 127, 255, 511, 255},                 // X
    {255, 255, 13, 127, 255, 511, 255},                 // Y
    {1535, 1535, 511, 511, 3071, 9999, 7679},           // M
    {999, 999, 63, 127, 999, 999, 4095},                // S
    {255, 255, 55, 63, 255, 999, 511},                  // T
    {199, 199, 15, 31, 199, 999, 255},                  // C
    {255, 255, 55, 63, 255, 999, 511},                  // TS
    {255, 255, 15, 31, 255, 999, 255},                  // CS
    {999, 999, 31, 255, 7999, 9999, 7999},              // D
    {8255, 8255, 8255, 8255, 8255, kNone, 8511},        // M8000 up
    {8255, 8255, 8069, 8255, 8255, kNone, 8511},        // D8000 up
    {255, 255, 55, 63, 255, kNone, 511},                // TR
    {255, 255, 15, 31, 255, kNone, 255},                // CR
    {kNone, kNone, kNone, kNone, kNone, kNone, 32767},  // R
};

// The programming port's memory map: byte address and the first bit's force address (kNone:
// no bit address), a row per device, for the maps of FX (also FX2C, FX0 and FX0N), FX2N and
// FX3U.
struct MapEntry {
  std::int32_t byteStart;
  std::int32_t bitStart;
};
constexpr MapEntry kNoArea{kNone, kNone};
constexpr MapEntry kMap[kFxDeviceCount][3] = {
    {{0x0080, 0x0400}, {0x0240, 0x1200}, {0x8CA0, 0x6500}},  // X
    {{0x00A0, 0x0500}, {0x0180, 0x0C00}, {0x8BC0, 0x5E00}},  // Y
    {{0x0100, 0x0800}, {0x0000, 0x0000}, {0x8800, 0x4000}},  // M
    {{0x0000, 0x0000}, {0x0280, 0x1400}, {0x8CE0, 0x6700}},  // S
    {{0x0800, kNone}, {0x1000, kNone}, {0x1000, kNone}},     // T
    {{0x0A00, kNone}, {0x0A00, kNone}, {0x0A00, kNone}},     // C (16-bit)
    {{0x00C0, kNone}, {0x0200, kNone}, {0x8C60, kNone}},     // TS
    {{0x01C0, kNone}, {0x01E0, kNone}, {0x8C40, kNone}},     // CS
    {{0x1000, kNone}, {0x4000, kNone}, {0x4000, kNone}},     // D
    {{0x01E0, 0x0F00}, {0x01C0, 0x0E00}, {0x8C00, 0x6000}},  // M8000 up
    {{0x0E00, kNone}, {0x0E00, kNone}, {0x8000, kNone}},     // D8000 up
    {{0x04C0, 0x0600}, {0x0700, 0x1000}, {0x9300, 0x9800}},  // TR
    {{0x05C0, 0x0E00}, {0x06E0, 0x0F00}, {0x92E0, 0x9700}},  // CR
    {kNoArea, kNoArea, {0x0000, kNone}},                     // R
};

int MapOf(FxController controller) {
  switch (controller) {
    case FxController::FX2N:
      return 1;
    case FxController::FX3U:
      return 2;
    default:
      return 0;
  }
}

}  // namespace

const FxDeviceRow& FxDeviceAt(FxDevice device) { return kDevices[static_cast<std::size_t>(device)]; }

std::optional<int> FxHighest(FxController controller, FxDevice device) {
  const int highest = kHighest[static_cast<int>(device)][static_cast<int>(controller)];
  if (highest == kNone) return std::nullopt;
  return highest;
}

FxRange FxLongCounters(FxController controller) {
  switch (controller) {
    case FxController::FX0:
    case FxController::FX0N:
      return {235, 254};
    case FxController::FXOpen:
      return {0, 998};
    default:
      return {kFxFirstLongCounter, kFxLastCounter};
  }
}

bool FxHasHighSpeedCounterBits(FxController controller) {
  return controller == FxController::FX0 || controller == FxController::FX0N;
}

std::optional<FxMemoryArea> FxProgramPortArea(FxController controller, FxDevice device) {
  if (!FxHighest(controller, device)) return std::nullopt;
  const MapEntry& entry = kMap[static_cast<int>(device)][MapOf(controller)];
  if (entry.byteStart == kNone) return std::nullopt;
  FxMemoryArea area{.byteStart = static_cast<std::uint32_t>(entry.byteStart)};
  if (entry.bitStart != kNone) area.bitStart = static_cast<std::uint16_t>(entry.bitStart);
  return area;
}

}  // namespace nx::mitsubishi
