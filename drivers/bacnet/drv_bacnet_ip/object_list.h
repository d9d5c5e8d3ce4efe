// A device's objects as a tag generation learns them: from the device's object list and
// property reads, or from a CSV export file. Each object keeps its name (empty when unknown)
// and the properties that were found for it, in the order they came.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "drivers/protocols/bacnet/values.h"

namespace nx::bacnet {

struct ImportProperty {
  ImportProperty() = default;
  explicit ImportProperty(std::uint32_t id) : property(id) {}

  std::uint32_t property = 0;
  std::uint32_t access = 0;  // 1: read/write (set from a file only)
  std::u16string keyword;    // the file's name for it; empty for a device's property
};

struct ImportObject {
  ImportObject() = default;
  explicit ImportObject(const ObjectId& object) : id(object) {}

  ObjectId id;
  std::u16string name;
  std::vector<ImportProperty> properties;
};

using ObjectList = std::vector<ImportObject>;

// Whether tags are made for objects of the type: types 0 to 22 whose bit is set.
inline bool Wanted(const ObjectId& id, std::uint32_t importObjectTypes) {
  return id.type < 23 && ((importObjectTypes >> id.type) & 1) != 0;
}

}  // namespace nx::bacnet
