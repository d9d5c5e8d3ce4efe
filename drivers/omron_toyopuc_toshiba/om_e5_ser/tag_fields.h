// The E5 driver's fields of a scan tag record: the parameter, whether it follows the device's
// decimal point, the model, and whether an end-code error was logged since its last success.
// Every tag is read on its own.
#pragma once

#include <cstdint>

class CScanTag;

namespace nx::omron::e5ser {

struct E5TagFields {
  std::uint8_t parameter = 0;
  std::uint8_t followsDecimalPoint = 0;
  std::int8_t model = 0;
  std::uint8_t errorLogged = 0;
};

E5TagFields& FieldsOf(CScanTag& record);

}  // namespace nx::omron::e5ser
