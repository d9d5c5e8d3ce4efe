// The data type and range rules that register and string addresses of both simulation
// drivers share, applied to a parsed address. Each returns 0 or the check code of the
// first rule that fails, and on success leaves the type and access the tag gets.
#pragma once

#include "drivers/dbsim/sim_common/register_address.h"
#include "platform/win/types.h"

namespace nx::dbsim {

// Strings S0000 to S0999.
inline constexpr int kStringRegisterCount = 1000;

// How one register area is laid out for a device model.
struct RegisterAreaLayout {
  int addressableBytes;  // bytes the addresses may reach
  int registerWidth;     // bytes per register number: 1 or 2
  int plainDefaultType;  // what Default becomes without a bit (a DATATYPE)
};

// Bytes of one value of a type in a register area: a Boolean touches one register; String,
// Date, Default and anything else have no size (0).
int RegisterElementSize(int type, int registerWidth);

// Numeric registers: Default becomes Boolean with a bit, else the layout's default; a bit
// needs Boolean, a whole register refuses Boolean and String; the value (and each array
// element) must lie inside the addressable bytes; an array gets its array type. Access -1
// becomes read/write. `mask` gets the bit mask (0 without a bit).
int CheckNumericRegister(const RegisterAddress& address, const RegisterAreaLayout& layout, int& type, int& access,
                         DWORD& mask);

// String registers: only String, no bit, no array, numbers 0 to 999. Access -1 becomes
// read/write.
int CheckStringRegister(const RegisterAddress& address, int& type, int& access);

}  // namespace nx::dbsim
