// What the E5 driver keeps of each device: the set-up (bit 8: "MA" answered, bit 0: "RU"
// answered, bit 1: the display has a decimal point, bits 2-7: settings of the "RU" answer), the
// status bits of the last "RX" answer (bit 13: an out-of-range process value was logged, bit
// 15: output mode shift written on), and the digits of the "RU" answer.
#pragma once

#include <cstdint>
#include <string_view>

namespace nx::omron::e5ser {

inline constexpr std::uint32_t kMaAnswered = 1u << 8;
inline constexpr std::uint32_t kRuAnswered = 1u << 0;
inline constexpr std::uint32_t kDecimalPoint = 1u << 1;
inline constexpr std::uint32_t kRamError = 1u << 7;
inline constexpr std::uint32_t kConverterError = 1u << 9;
inline constexpr std::uint32_t kSensorError = 1u << 10;
inline constexpr std::uint32_t kUnderflow = 1u << 11;
inline constexpr std::uint32_t kOverflow = 1u << 12;
inline constexpr std::uint32_t kRangeLogged = 1u << 13;
inline constexpr std::uint32_t kOutputModeShiftOn = 1u << 15;

struct E5DeviceState {
  std::uint32_t setup = 0;
  std::uint32_t status = 0;
  bool ready = false;
  std::uint16_t initialStatus = 0;
  std::uint16_t inputType = 0;
  std::uint16_t alarm1Mode = 0;
  std::uint16_t alarm2Mode = 0;

  // The set-up is lost: the next request starts with "MA01" again.
  void ClearSetup();
  // The five characters of an "RU" answer for a device of `model`; false when they are not
  // two hexadecimal and three decimal digits.
  bool DecodeSettings(std::string_view data, int model);
  // The eight characters of an "RX" answer (the process value, then four hexadecimal status
  // digits); false when the status digits are not hexadecimal.
  bool DecodeStatus(std::string_view data);
  // Whether a real parameter is read and written in tenths.
  bool OneDecimal(bool followsDecimalPoint) const { return !followsDecimalPoint || (setup & kDecimalPoint) != 0; }
  bool SetupBit(int bit) const { return (setup >> bit & 1u) != 0; }
  bool StatusBit(int bit) const { return (status >> bit & 1u) != 0; }
};

}  // namespace nx::omron::e5ser
