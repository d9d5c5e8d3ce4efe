// What the simulator's address check finds in an address: a K, R or S register, or a value
// function with its parameters.
#pragma once

#include <cstdint>
#include <vector>

#include "drivers/dbsim/sim_common/register_address.h"
#include "platform/mfc/cstring.h"
#include "platform/win/types.h"

namespace nx::dbsim {

// Models of the simulator: the width of a register.
inline constexpr int kModel16Bit = 0;  // "16 Bit Device": a register is a 16-bit word
inline constexpr int kModel8Bit = 1;   // "8 Bit Device": a register is a byte

// Area kinds, as the scan tag's driver area keeps them.
enum AreaKind : int {
  kAreaNone = 0,
  kAreaR = 1,  // ramping registers
  kAreaS = 2,  // strings
  kAreaK = 4,  // constant registers
  kAreaFunction = 5,
};

enum FunctionKind : int {
  kFunctionNone = 0,
  kFunctionRandom = 1,
  kFunctionRamp = 2,
  kFunctionUser = 3,
  kFunctionSine = 4,
};

// A value function's parameters. For RANDOM and SINE `low` and `high` are the limits, for
// RAMP the start and end values.
struct SimFunctionParams {
  FunctionKind kind = kFunctionNone;
  std::int32_t rate = 0;  // update interval, ms
  double low = 0;
  double high = 0;
  double increment = 0;
  double frequency = 0;
  std::int32_t phase = 0;           // degrees
  std::vector<CString> userValues;  // as typed ("\," kept)
};

struct CSimAddress {
  int model = kModel16Bit;
  AreaKind kind = kAreaNone;
  RegisterAddress where;  // letter, register or string number, bit, array dimensions
  DWORD mask = 0;         // bit mask; 0 for whole registers
  SimFunctionParams function;
};

}  // namespace nx::dbsim
