// The time stamp of an update told without one. A tag tells every item of its list of one
// update, one after another on the notifying thread (following CItem::GetNext) and with the
// same value, and passes a driver's missing time stamp on as none; a tag that many groups read
// has an OPC item in each. The first OPC item of such an update reads the clock, and every
// OPC item the tag tells next in the same walk takes the same stamp: an update costs one
// clock read however many groups hold its tag, and each item's time is the update's.
#pragma once

#include "common/contract/item.h"
#include "platform/com/variant.h"
#include "platform/win/time.h"

namespace nx::opc {

// The time of the update `value` (with `quality`, which may be null) that `item` is told
// without a time stamp: that of the OPC item told last on this thread when `item` came next
// in its tag's list and both were told of the same value and quality objects, with no OPC
// item made since; otherwise now.
FILETIME StampOfUpdate(const CItem& item, const VARIANT& value, const WORD* quality);

// Called as each OPC item is made: an item made where another object lay, the one expected
// next after an earlier update, never takes that update's stamp.
void NoteItemMade();

}  // namespace nx::opc
