#include "drivers/protocols/omron/e5_frames.h"

#include <array>
#include <cmath>

#include "drivers/protocols/omron/hostlink_frame.h"

namespace nx::omron {
namespace {

constexpr std::size_t kValueCharacters = 4;

// The read and write letters by parameter number; 0: none.
struct Letters {
  char read;
  char write;
};
constexpr std::array<Letters, e5::kParameterCount> kLetters{{
    {'%', '%'}, {'%', '%'}, {'I', 'I'}, {'B', 'B'}, {'N', 'N'}, {'V', 'V'}, {'L', 0}, {'L', 0}, {'O', 0}, {'U', 0},
    {'X', 0},   {'S', 'S'}, {'X', 0},   {'U', 0},   {'U', 0},   {'U', 0},   {'U', 0}, {'U', 0}, {'U', 0}, {'U', 0},
    {'U', 0},   {'X', 0},   {'X', 0},   {'X', 0},   {'X', 0},   {'X', 0},   {'X', 0}, {'X', 0}, {'X', 0}, {'W', 'W'},
    {'Z', 0},   {'C', 'C'}, {'D', 'D'}, {'j', 'j'}, {'k', 'k'}, {'l', 'l'}, {0, 0},
}};

char Channel(int parameter) { return parameter == e5::kAlarm2 ? '2' : '1'; }

bool Known(int parameter) { return parameter >= 0 && parameter < e5::kParameterCount; }

// Four digits of `magnitude` (0-9999), the first replaced by `sign` when there is one.
std::string Digits(long magnitude, char sign) {
  std::string text(kValueCharacters, '0');
  for (std::size_t i = kValueCharacters; i-- > 0; magnitude /= 10) text[i] = static_cast<char>('0' + magnitude % 10);
  if (sign != 0) text[0] = sign;
  return text;
}

}  // namespace

std::string E5SetupFrame(unsigned unit) { return HostLinkFrame(unit, "MA01"); }
std::string E5SettingsFrame(unsigned unit) { return HostLinkFrame(unit, "RU01"); }

std::string E5ReadFrame(unsigned unit, int parameter) {
  if (!Known(parameter) || kLetters[static_cast<std::size_t>(parameter)].read == 0) return {};
  return HostLinkFrame(unit,
                       std::string{'R', kLetters[static_cast<std::size_t>(parameter)].read, '0', Channel(parameter)});
}

std::string E5WriteFrame(unsigned unit, int parameter, std::string_view data, bool on) {
  switch (parameter) {
    case e5::kAutoTune:
      return HostLinkFrame(unit, on ? "AS01" : "AP01");
    case e5::kBackup:
      return HostLinkFrame(unit, "MW01");
    case e5::kOutputModeShift:
      return HostLinkFrame(unit, on ? "OM01" : "OS01");
    default:
      break;
  }
  if (!Known(parameter) || kLetters[static_cast<std::size_t>(parameter)].write == 0) return {};
  std::string text{'W', kLetters[static_cast<std::size_t>(parameter)].write, '0', Channel(parameter)};
  text += data;
  return HostLinkFrame(unit, text);
}

std::size_t E5ReadCharacters(char letter) {
  switch (letter) {
    case 'L':
    case 'X':
    case 'Z':
      return 8;
    case 'U':
      return 5;
    default:
      return kValueCharacters;
  }
}

std::optional<std::string> EncodeE5Real(double value, bool oneDecimal) {
  if (!std::isfinite(value)) return std::nullopt;
  const double magnitude = std::fabs(value);
  if (oneDecimal) {
    if (value < -199.9 || value > 999.9) return std::nullopt;
    // The tenths of the magnitude, a little above so that 12.5 stays 125 after rounding errors.
    const auto tenths = static_cast<long>(std::floor((magnitude + 0.01) * 10));
    if (value >= 0) return Digits(tenths, 0);
    return Digits(tenths % 1000, magnitude < 100 ? 'F' : 'A');
  }
  if (value < -1999 || value > 9999) return std::nullopt;
  const auto whole = static_cast<long>(std::floor(magnitude + 0.01));
  if (value >= 0) return Digits(whole, 0);
  return Digits(whole % 1000, magnitude < 1000 ? 'F' : 'A');
}

std::optional<std::string> EncodeE5Integer(long value) {
  if (value < 0 || value > 9999) return std::nullopt;
  return Digits(value, 0);
}

std::optional<int> DecodeE5Number(std::string_view four) {
  if (four.size() != kValueCharacters) return std::nullopt;
  const char sign = four[0] == 'A' || four[0] == 'F' ? four[0] : 0;
  int value = 0;
  for (std::size_t i = sign != 0 ? 1 : 0; i < kValueCharacters; ++i) {
    if (four[i] < '0' || four[i] > '9') return std::nullopt;
    value = value * 10 + (four[i] - '0');
  }
  if (sign == 'A') return -(1000 + value);
  if (sign == 'F') return -value;
  return value;
}

}  // namespace nx::omron
