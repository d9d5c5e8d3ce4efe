// The read and write cycles of "TwinCAT PLC" devices, by symbol name: every cycle checks the
// symbols of its tags with one sum read-write of symbol information (a second one asks for the
// whole entries of tags not yet resolved), gets handles for tags without one (one more sum
// read-write), then moves all values with one sum read or one sum write.
//
// Every count, length and error code of a sum reply is checked against the request before use;
// a reply that does not fit fails its tags with kMalformedReply. An array element or string
// slice is written as its own bytes alone, at the symbol's index group and offset plus the
// element's offset, so that nothing else of the symbol is written back.
#pragma once

#include "drivers/twincat_optilogic/adsdrv/generation/opc_inheritance.h"
#include "drivers/twincat_optilogic/adsdrv/tags/cycle_tags.h"
#include "drivers/twincat_optilogic/adsdrv/transport/ads_calls.h"

namespace nx::adsdrv {

// Runs the cycle on `tags` (reads or writes, by the list) and notes every tag's outcome.
void RunSymbolicCycle(AdsTarget& target, const OpcOptions& opc, CycleTags& tags);

}  // namespace nx::adsdrv
