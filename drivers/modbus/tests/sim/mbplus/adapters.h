// What the Modbus Plus adapter stand-ins share: which boards or adapters (0..3) the library
// finds, set by a test through the library's export MbplusStandInAdapters (a bit per number).
#pragma once

#include <atomic>

#include "tests/sim/stand_in.h"

namespace nx::sim::mbplus {

// The boards or adapters present, a bit per number; the library's own default at load.
std::atomic<unsigned>& PresentAdapters();

inline bool AdapterPresent(int number) {
  return number >= 0 && number < 32 && (PresentAdapters().load() & (1u << number)) != 0;
}

}  // namespace nx::sim::mbplus

// Sets the boards or adapters the library finds; answers the set it had.
NX_STAND_IN_EXPORT unsigned MbplusStandInAdapters(unsigned mask);
using MbplusStandInAdaptersFunction = unsigned (*)(unsigned mask);
// The mailbox library only: what node `node` publishes (MbplusStandInGlobalData in mailbox.cpp).
using MbplusStandInGlobalDataFunction = void (*)(int node, const unsigned char* data, int length);
