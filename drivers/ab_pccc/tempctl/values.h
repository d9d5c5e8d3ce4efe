// The controller's values are 32-bit whole numbers; a Float tag's engineering value relates to
// them by the parameter's scaling class: tenths, hundredths, or the device's Process Value
// Scaling factor for the scaled parameters (else whole numbers).
#pragma once

#include <cstdint>

namespace nx::tempctl {

struct Scaling {
  std::int8_t scalingClass = -1;     // -1, 0 (tenths) or 1 (hundredths): class 2 resolved already
  bool scaledParameter = false;      // one the Process Value Scaling factor divides
  bool processValueScaling = false;  // the device's setting
  float factor = 10.0F;
};

// The engineering value of the controller's number.
double EngineeringValue(std::int32_t deviceValue, const Scaling& scaling);

// The controller's number of an engineering value: rounded to two decimals (half away from
// zero) and multiplied by the class's factor, or for a whole number rounded to one; cut to 32
// bits.
std::int32_t DeviceValue(double engineeringValue, const Scaling& scaling);

}  // namespace nx::tempctl
