// The address check of the temperature controller driver: "TT:AAAA" (a variable type and one
// to four hexadecimal digits) or, on the status word C0:0001 only, "C0:0001/B" with a status
// bit of one or two decimal digits. The address names a parameter of the table that the
// device's model has; the data type and access are checked against it and, where left to the
// driver, taken from it. A valid address is rewritten in the table's own characters.
#pragma once

#include <string>
#include <string_view>

#include "common/values/datatype.h"
#include "drivers/ab_pccc/tempctl/parameters.h"

namespace nx::tempctl {

struct CheckedAddress {
  int code = 1;  // an address check code (drivers/vallib_3/driver_hooks.h)
  const Parameter* parameter = nullptr;
  int bit = -1;  // the status bit, -1 for none
  std::u16string normal;
};

// `type` DATATYPE_DEFAULT and `access` -1 are chosen from the parameter; both come back as
// checked.
CheckedAddress CheckAddress(int model, std::u16string_view text, int& type, int& access);

}  // namespace nx::tempctl
