// What a scan tag of the Opto22 driver keeps: its place in the framework's read blocks (a
// memory-map item that has a block is read with its neighbours, keyed by the block's address
// and its device; arrays and strategy objects are read on their own), and whether its last
// read failure was logged, so that a message is logged once until the tag reads well again.
// The rest of its address is read again from the tag's address text when a request is served.
#pragma once

#include <optional>

#include "drivers/plc_protocols/drv_opto22_tcp/addresses.h"

class CScanTag;

namespace nx::opto22 {

struct OptoTagFields {
  bool failureLogged = false;
};

void PlaceOptoTag(CScanTag& record, const OptoAddress& address, int deviceNumber);
OptoTagFields& FieldsOf(CScanTag& record);

// The record's address, checked again as the tag holds it; nothing when it no longer checks.
std::optional<OptoAddress> AddressOf(const CScanTag& record);

}  // namespace nx::opto22
