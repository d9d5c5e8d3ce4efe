// The UPS objects the driver knows by name: the rows of its object table (name, object
// identifier, group, row index, access, data type and SNMP syntax), the group paths of the
// generated tags, the address hints of each model and the tag database generated for a
// Bulletin 1609 device.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "common/values/datatype.h"

class CModelInfo;

namespace nx::kit {
class TagBuilder;
}  // namespace nx::kit

namespace nx::upsnet {

struct UpsObjectRow {
  std::u16string_view name;  // a table column's rows carry their index as ".01" ... ".09"
  std::u16string_view oid;   // without the index
  int group = 0;             // UpsGroupPath
  int index = 0;             // 0 for scalars
  bool writable = false;
  DATATYPE dataType = DATATYPE_DWORD;
  std::uint8_t berType = 0;  // the object's SNMP syntax (nx::ber's tags)
};

// Every row, by name.
std::span<const UpsObjectRow> UpsObjectTable();

// The group of a generated tag: '\'-separated, empty for code 0 or an unknown code.
std::u16string_view UpsGroupPath(int group);

// Rows of these groups hold values that traps deliver: their tags are ":TV" tags.
bool IsTrapGroup(int group);

// The hints the configuration shows for a model (Part of the model information).
void AddAddressHints(int model, CModelInfo& info);

// One tag of every row of the table, into `builder`.
void GenerateUpsTags(nx::kit::TagBuilder& builder);

}  // namespace nx::upsnet
