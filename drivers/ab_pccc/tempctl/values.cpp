#include "drivers/ab_pccc/tempctl/values.h"

#include <cmath>
#include <limits>

namespace nx::tempctl {
namespace {

// The factor between the engineering value and the device's number; nothing for whole numbers.
double Factor(const Scaling& s) {
  if (s.scalingClass == 0) return 10.0;
  if (s.scalingClass == 1) return 100.0;
  if (s.scaledParameter && s.processValueScaling) return s.factor;
  return 0.0;
}

// Truncated toward zero into 32 bits; out-of-range values and NaN end at the nearest bound.
std::int32_t CutTo32Bits(double value) {
  if (std::isnan(value)) return 0;
  constexpr double kLow = std::numeric_limits<std::int32_t>::min();
  constexpr double kHigh = std::numeric_limits<std::int32_t>::max();
  if (value <= kLow) return std::numeric_limits<std::int32_t>::min();
  if (value >= kHigh) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(value);
}

}  // namespace

double EngineeringValue(std::int32_t deviceValue, const Scaling& scaling) {
  const double factor = Factor(scaling);
  return factor > 0 ? deviceValue / factor : static_cast<double>(deviceValue);
}

std::int32_t DeviceValue(double engineeringValue, const Scaling& scaling) {
  const double factor = Factor(scaling);
  if (factor <= 0) return CutTo32Bits(std::round(engineeringValue));
  return CutTo32Bits(std::round(engineeringValue * 100.0) / 100.0 * factor);
}

}  // namespace nx::tempctl
