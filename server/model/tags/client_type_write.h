// A client's write of a scalar in the tag's client data type: the value is converted first
// (arrays, and values already of that type, go as they are).
#pragma once

#include "common/contract/tag.h"
#include "common/values/datatype.h"
#include "platform/com/variant.h"

namespace nx::model {

// Calls write(value) with the value in the tag's client data type; false, without calling,
// when the conversion fails.
template <typename Write>
bool WriteInClientType(CTag& tag, const VARIANT& value, Write write) {
  const VARTYPE wanted = DataTypeToVarType(tag.GetClientDataType());
  if ((value.vt & VT_ARRAY) != 0 || value.vt == wanted) return write(value);
  VARIANT converted;
  VariantInit(&converted);
  if (FAILED(VariantChangeType(&converted, &value, 0, wanted))) return false;
  const bool written = write(converted);
  VariantClear(&converted);
  return written;
}

}  // namespace nx::model
