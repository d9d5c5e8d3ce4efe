// Value function addresses of the simulator: NAME (RATE, PARAMETERS) for RANDOM, RAMP, SINE
// and USER, their checks against the tag's data type, and their canonical texts.
#pragma once

#include "drivers/dbsim/sim_common/sim_address.h"
#include "platform/mfc/cstring.h"

namespace nx::dbsim {

// Parses and checks a function address (one that holds "("); `type` comes without its array
// offset and leaves with the type the function gets. Returns 0 or a check code; on success
// the address has kind kAreaFunction and the parameters, with the rate clamped.
int ParseSimFunction(const CString& text, CSimAddress& address, int& type);

// The canonical text of a checked function for the type it got, e.g. "RAMP (100, 0, 10, 1)",
// "RAMP (100, 0.000000, 10.500000, 1.000000)", "USER (500,on,off)".
CString FormatSimFunction(const SimFunctionParams& function, int type);

}  // namespace nx::dbsim
