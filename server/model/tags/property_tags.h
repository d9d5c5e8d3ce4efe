// The fifteen property tags through which clients read a tag's configuration as items:
// their names (message texts, loaded once per process) and data types, and the value each
// shows for a tag.
#pragma once

#include <span>

#include "common/values/datatype.h"
#include "platform/mfc/cstring.h"
#include "server/model/tags/value.h"

class CTag;

namespace nx::model {

struct PropertyTagRow {
  UINT nameId;
  DATATYPE type;
};

// In the order in which a tag makes them.
std::span<const PropertyTagRow> PropertyTagRows();
// The rows that show the scaling.
std::span<const PropertyTagRow> ScalingPropertyTagRows();

// Loads the names on the first call; later calls do nothing.
void LoadPropertyTagNames();
const CString& PropertyTagName(UINT nameId);

// The value a property tag shows for the tag.
CValue PropertyTagValue(CTag& tag, UINT nameId);

// The text of client access: message 5189 for read/write, 5188 for read only.
CString AccessText(bool writable);

}  // namespace nx::model
