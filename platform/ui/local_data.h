// The block that a drag of objects carries in a private clipboard format. The objects never
// leave the process and their addresses never leave the data source: the block holds a
// 32-bit count and then, per object, the 64-bit handle under which the dragging source
// registered it in its table. Handles are unique in the process and never reused, so a
// handle whose source has gone, one of another source's table, or one that another process
// wrote, finds nothing.
//
// A drop target reads the block whole before it acts: a count larger than the handles
// present, or any handle that finds no object of the table, refuses the whole drop.
#pragma once

#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "platform/com/data_object.h"
#include "platform/sync/ordered_mutex.h"
#include "platform/win/types.h"

class COleDataObject;

namespace nx::ui {

using DragHandle = std::uint64_t;

enum class LocalData {
  Ok,
  NoData,         // the format is not offered, or not as global memory
  Short,          // fewer bytes than the count needs
  Empty,          // a count of 0
  UnknownObject,  // a handle that finds no object
};

std::vector<std::uint8_t> WriteLocalData(std::span<const DragHandle> handles);

// The block of the handles as global memory in `medium`; false when no memory was had.
bool RenderLocalData(std::span<const DragHandle> handles, STGMEDIUM& medium);

// The objects that one kind of drag source registers while it drags them.
class CDragObjectTable {
 public:
  CDragObjectTable() = default;
  CDragObjectTable(const CDragObjectTable&) = delete;
  CDragObjectTable& operator=(const CDragObjectTable&) = delete;

  // A new handle for the object, valid until withdrawn.
  DragHandle Register(void* object);
  void Withdraw(DragHandle handle);

  // The objects of a block, in order; `objects` is left empty unless the result is Ok.
  LocalData Read(std::span<const std::uint8_t> block, std::vector<void*>& objects) const;
  // The objects that a drag's data carries in `format` (the rendered block is released here).
  LocalData ReadDragged(const COleDataObject& data, CLIPFORMAT format, std::vector<void*>& objects) const;

 private:
  mutable nx::sync::OrderedMutex m_mutex{nx::sync::LockLevel::kUiState};
  std::unordered_map<DragHandle, void*> m_objects;
};

// The table of one object type.
template <class T>
class DragObjectTable {
 public:
  DragHandle Register(T* object) { return m_table.Register(object); }
  void Withdraw(DragHandle handle) { m_table.Withdraw(handle); }
  LocalData Read(std::span<const std::uint8_t> block, std::vector<T*>& objects) const {
    std::vector<void*> found;
    return Typed(m_table.Read(block, found), found, objects);
  }
  LocalData ReadDragged(const COleDataObject& data, CLIPFORMAT format, std::vector<T*>& objects) const {
    std::vector<void*> found;
    return Typed(m_table.ReadDragged(data, format, found), found, objects);
  }

 private:
  static LocalData Typed(LocalData result, const std::vector<void*>& found, std::vector<T*>& objects) {
    objects.clear();
    objects.reserve(found.size());
    for (void* object : found) objects.push_back(static_cast<T*>(object));
    return result;
  }

  CDragObjectTable m_table;
};

}  // namespace nx::ui
