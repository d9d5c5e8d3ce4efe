// The boards or adapters a stand-in finds: NX_MBPLUS_ADAPTERS at load (its build's default).
#include "drivers/modbus/tests/sim/mbplus/adapters.h"

std::atomic<unsigned>& nx::sim::mbplus::PresentAdapters() {
  static std::atomic<unsigned> present{NX_MBPLUS_ADAPTERS};
  return present;
}

NX_STAND_IN_EXPORT unsigned MbplusStandInAdapters(unsigned mask) {
  return nx::sim::mbplus::PresentAdapters().exchange(mask);
}
