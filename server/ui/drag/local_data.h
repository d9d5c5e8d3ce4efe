// The block that a drag of configuration objects carries in the private clipboard format
// "NexhostLocalData". The objects never leave the process and their addresses never leave
// the data source: the block holds a 32-bit count and then, per object, the 64-bit handle
// under which the dragging source registered it. Handles are never reused, so a handle
// whose source has gone, or one that another process wrote, finds nothing.
//
// A drop target reads the block whole before it acts: a count larger than the handles
// present, or any handle that finds no object, refuses the whole drop.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/win/types.h"

class CTableObj;
class COleDataObject;

namespace nx::drag {

using ObjectHandle = std::uint64_t;

// A new handle for the object, valid until withdrawn.
ObjectHandle RegisterDraggedObject(CTableObj* object);
void WithdrawDraggedObject(ObjectHandle handle);

std::vector<std::uint8_t> WriteLocalData(std::span<const ObjectHandle> handles);

enum class LocalData {
  Ok,
  NoData,         // the format is not offered, or not as global memory
  Short,          // fewer bytes than the count needs
  Empty,          // a count of 0
  UnknownObject,  // a handle that finds no object
};

// The objects of a block, in order; `objects` is left empty unless the result is Ok.
LocalData ReadLocalData(std::span<const std::uint8_t> block, std::vector<CTableObj*>& objects);

// The objects that a drag's data carries in "NexhostLocalData" (the rendered block is
// released here).
LocalData ReadDraggedObjects(const COleDataObject& data, std::vector<CTableObj*>& objects);

}  // namespace nx::drag
