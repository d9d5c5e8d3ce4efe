// What the project's item service and the channel's write path do with a tag and its
// driver: activating and deactivating a client item (which starts and stops the driver's
// scan of the tag) and passing a client's write to the driver, scaled back into the raw
// data type.
#pragma once

#include "platform/com/variant.h"
#include "platform/win/types.h"

class CDriver;
class CItem;
class CTag;

namespace nx::model {

// Activates or deactivates an attached client item. For a tag that is not internal, the
// driver of the item's channel starts or stops scanning it; an internal tag tells its
// items its value on activation. The tag counts its active items. False when the item is
// not attached to a tag. `countBefore`, when given, receives the tag's number of active
// items before the change.
bool SetClientItemActive(CItem* item, bool active, DWORD* countBefore = nullptr);

// Asks the driver of the attached item's channel to read the item's tag now (fn_Rescan): the
// framework makes the tag due at once, so that its next selection of requests reads it, and the
// value reaches the tag's items as every read's does. False when the item is not attached or the
// driver's module is not loaded.
bool ReadClientItemNow(CItem* item);

// A client's write of a tag that is not internal: the value is converted by the tag's
// scaling into the raw data type when the tag is scaled, then handed to the driver's
// fn_WriteTag with the transaction. 0 when refused (an empty value, a scaling of type
// none, a driver whose module is not loaded); else the driver's result.
int WriteTagToDriver(CDriver& driver, CTag* tag, const VARIANT& value, DWORD transaction);

}  // namespace nx::model
