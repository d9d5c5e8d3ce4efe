// A device's generated tags from its rack: every module's tags in its group (the base's, the
// panel's, then slots 0-7), each named and addressed by its row's naming style and described
// by the row's text ("Discrete Input Points 0 - 7" for a byte of points), scanned every 100 ms.
#pragma once

#include <string>

#include "common/contract/tag_database_container.h"
#include "drivers/twincat_optilogic/optidrv/tag_sink.h"

namespace nx::optilogic {

class OptiRack;

// One generated tag's name, address and description.
struct GeneratedNames {
  std::u16string name;
  std::u16string address;
  std::u16string description;
};
GeneratedNames NamesOf(int slot, int row, DATATYPE type, int index);

// Adds the rack's tags to the container (its device set by the caller).
void GenerateRackTags(const OptiRack& rack, CTagDatabaseContainer& container);

}  // namespace nx::optilogic
