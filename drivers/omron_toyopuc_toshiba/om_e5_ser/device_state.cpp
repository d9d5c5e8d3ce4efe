/*
 * Decodes the controller's settings and status answers into the bit words and fields of the device
 * state. Both decoders check the length and the digits they use before they change a member, so a
 * refused answer leaves the state as it was. Each keeps the few bits that do not come from its own
 * answer and builds the others anew.
 */
#include "drivers/omron_toyopuc_toshiba/om_e5_ser/device_state.h"

#include <initializer_list>

#include "drivers/omron_toyopuc_toshiba/om_e5_ser/catalogue.h"
#include "drivers/protocols/omron/hostlink_frame.h"

namespace nx::omron::e5ser {
namespace {

constexpr std::size_t kSettingsCharacters = 5;
constexpr std::size_t kStatusCharacters = 8;
// These bits are not in the controller's answer, so DecodeStatus carries them over.
constexpr std::uint32_t kDriverStatusBits = kRangeLogged | kOutputModeShiftOn;

bool OneOf(int value, std::initializer_list<int> values) {
  for (const int v : values) {
    if (v == value) return true;
  }
  return false;
}

// Whether the display of a model with that input type has a decimal point.
bool HasDecimalPoint(int model, int inputType) {
  const std::u16string_view name =
      model >= 0 && model < kModelCount ? kModelNames[static_cast<std::size_t>(model)] : u"";
  if (name == u"E5AJ_A" || name == u"E5EJ_A") return OneOf(inputType, {0, 1, 4, 6, 8, 9});
  if (name == u"E5CN_PT" || name == u"E5GN_PT") return inputType >= 1 && inputType <= 4;
  if (name == u"E5CN_TC" || name == u"E5GN_TC") return OneOf(inputType, {1, 3});
  if (name.starts_with(u"E5AF") || name.starts_with(u"E5AX")) return OneOf(inputType, {6, 7});
  return false;
}

int Decimal(char c) { return c >= '0' && c <= '9' ? c - '0' : -1; }

// `bit` of `digit` copied into `bit` of the word.
void Copy(std::uint32_t& word, int to, int digit, int from) {
  // Bits are only set here, never cleared, so the word has to start without the old ones.
  if ((digit >> from & 1) != 0) word |= 1u << to;
}

}  // namespace

// The decimal point and the other setup bits stay until the next DecodeSettings replaces them.
void E5DeviceState::ClearSetup() {
  setup &= ~(kMaAnswered | kRuAnswered);
  ready = false;
  initialStatus = 0;
}

bool E5DeviceState::DecodeSettings(std::string_view data, int model) {
  if (data.size() != kSettingsCharacters) return false;
  const int c1 = HexDigitValue(data[0]);
  const int c2 = HexDigitValue(data[1]);
  const int c3 = Decimal(data[2]);
  const int c4 = Decimal(data[3]);
  const int c5 = Decimal(data[4]);
  if (c1 < 0 || c2 < 0 || c3 < 0 || c4 < 0 || c5 < 0) return false;
  // Characters B and 3 give 0xB3. Below, B (1011) sets bits 5 and 7, and 3 (0011) sets bits 2 and
  // 3; bit 1 of the first digit is not copied.
  initialStatus = static_cast<std::uint16_t>(c1 << 4 | c2);
  std::uint32_t bits = setup & kMaAnswered;
  Copy(bits, 5, c1, 0);
  Copy(bits, 6, c1, 2);
  Copy(bits, 7, c1, 3);
  Copy(bits, 2, c2, 0);
  Copy(bits, 3, c2, 1);
  Copy(bits, 4, c2, 2);
  alarm1Mode = static_cast<std::uint16_t>(c3);
  alarm2Mode = static_cast<std::uint16_t>(c4);
  inputType = static_cast<std::uint16_t>(c5);
  if (HasDecimalPoint(model, c5)) bits |= kDecimalPoint;
  setup = bits | kRuAnswered;
  return true;
}

bool E5DeviceState::DecodeStatus(std::string_view data) {
  if (data.size() != kStatusCharacters) return false;
  int s[4] = {};
  for (std::size_t i = 0; i < 4; ++i) {
    // The first four characters count for the length but are neither checked nor decoded.
    s[i] = HexDigitValue(data[4 + i]);
    if (s[i] < 0) return false;
  }
  std::uint32_t bits = status & kDriverStatusBits;
  // A first digit of 9 (1001) sets bits 1 and 0; its two middle bits are not used, nor is the
  // lowest bit of the third digit.
  Copy(bits, 1, s[0], 3);
  Copy(bits, 0, s[0], 0);
  Copy(bits, 2, s[1], 3);
  Copy(bits, 3, s[1], 2);
  Copy(bits, 4, s[1], 1);
  Copy(bits, 5, s[1], 0);
  Copy(bits, 6, s[2], 3);
  Copy(bits, 7, s[2], 2);
  Copy(bits, 8, s[2], 1);
  Copy(bits, 9, s[3], 3);
  Copy(bits, 10, s[3], 2);
  Copy(bits, 11, s[3], 1);
  Copy(bits, 12, s[3], 0);
  status = bits;
  return true;
}

}  // namespace nx::omron::e5ser
