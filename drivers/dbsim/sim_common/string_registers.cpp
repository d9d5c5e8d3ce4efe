#include "drivers/dbsim/sim_common/string_registers.h"

#include "drivers/dbsim/sim_common/register_values.h"

namespace nx::dbsim {

void ResetStringRegisters(StringRegisters& strings, bool initStrings) {
  for (int i = 0; i < kStringRegisterCount; ++i) {
    if (initStrings) {
      strings[i].Format(u"String %d", i);
    } else {
      strings[i].Empty();
    }
  }
}

bool ReadStringRegister(const StringRegisters& strings, int number, CVariantValue& value) {
  if (number < 0 || number >= kStringRegisterCount) return false;
  ReadStringValue(strings[number], value);
  return true;
}

bool WriteStringRegister(StringRegisters& strings, int number, const CVariantValue& value) {
  if (number < 0 || number >= kStringRegisterCount) return false;
  WriteStringValue(value, strings[number]);
  return true;
}

}  // namespace nx::dbsim
