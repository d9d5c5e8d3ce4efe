// The record that owns an object's table: a device's channel, a tag group's device or parent
// group; null for an object in no table and for a root record.
#pragma once

#include "common/tables/table.h"
#include "common/tables/table_obj.h"

namespace nx::ui::main_window {

inline CTableObj* OwnerOf(CTableObj* object) {
  CTable* table = object != nullptr ? object->GetTable() : nullptr;
  return table != nullptr ? table->GetOwner() : nullptr;
}

}  // namespace nx::ui::main_window
