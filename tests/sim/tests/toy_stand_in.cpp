// A stand-in library for the call site's own tests: a vendor's "read" that answers 0.
#include "tests/sim/stand_in.h"

NX_STAND_IN_EXPORT int toy_read(int handle, const char* name) {
  return nx::sim::stand_in::Answer<int>("toy_read", 0, handle, name);
}
