#include "drivers/usercfg/txndrv/decimal_digits.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace nx::txndrv {
namespace {

constexpr int kHeldDigits = 17;

// The 17 significant digits of |value| and the place of its point; 0.0 gives zeros and 0.
struct HeldDigits {
  char digits[kHeldDigits];
  int decimalPoint = 0;
};

HeldDigits HoldDigits(double magnitude) {
  HeldDigits held{};
  std::memset(held.digits, '0', kHeldDigits);
  if (magnitude == 0.0) return held;
  char text[32];
  std::snprintf(text, sizeof text, "%.16e", magnitude);  // d.dddddddddddddddde+XXX
  held.digits[0] = text[0];
  std::memcpy(held.digits + 1, text + 2, kHeldDigits - 1);
  held.decimalPoint = std::atoi(text + kHeldDigits + 2) + 1;
  return held;
}

// The first `count` digits of `held`, rounded half up at that place, padded with zeros, in
// `area`; a carry out of the first digit adds a digit and moves the point.
DecimalDigits Round(const HeldDigits& held, int count, bool negative, std::span<char> area) {
  DecimalDigits result{.digits = {}, .decimalPoint = held.decimalPoint, .negative = negative, .valid = false};
  if (count < 0 || static_cast<std::size_t>(count) + 1 > area.size()) return result;
  result.valid = true;
  char* out = area.data();
  const int kept = count < kHeldDigits ? count : kHeldDigits;
  std::memcpy(out, held.digits, static_cast<std::size_t>(kept));
  if (count > kHeldDigits) std::memset(out + kHeldDigits, '0', static_cast<std::size_t>(count - kHeldDigits));
  if (count < kHeldDigits && held.digits[count] >= '5') {
    int i = count - 1;
    for (; i >= 0 && out[i] == '9'; --i) out[i] = '0';
    if (i >= 0) {
      ++out[i];
    } else {
      // All nines (or no digit kept): the value gains a digit in front.
      std::memmove(out + 1, out, static_cast<std::size_t>(count));
      out[0] = '1';
      ++result.decimalPoint;
      result.digits = std::string_view(out, static_cast<std::size_t>(count + 1));
      return result;
    }
  }
  result.digits = std::string_view(out, static_cast<std::size_t>(count));
  return result;
}

}  // namespace

DecimalDigits SignificantDigits(double value, int count, std::span<char> area) {
  if (count < 1 || !std::isfinite(value)) return {};
  DecimalDigits result = Round(HoldDigits(std::fabs(value)), count, value < 0, area);
  // A carry adds a digit in front: the last one (a zero) goes.
  if (result.digits.size() > static_cast<std::size_t>(count)) result.digits.remove_suffix(1);
  return result;
}

DecimalDigits FractionDigits(double value, int decimals, std::span<char> area) {
  if (decimals < 0 || !std::isfinite(value)) return {};
  const HeldDigits held = HoldDigits(std::fabs(value));
  const int count = held.decimalPoint + decimals;
  if (count < 0) return {.digits = {}, .decimalPoint = -decimals, .negative = value < 0, .valid = true};
  return Round(held, count, value < 0, area);
}

}  // namespace nx::txndrv
