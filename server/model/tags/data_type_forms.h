// The scalar and array forms of a data type.
#pragma once

#include "common/values/datatype.h"

namespace nx::model {

inline bool IsArrayDataType(DATATYPE type) { return type >= DATATYPE_STRING_ARRAY; }

// An array type's scalar; scalar types stay as they are.
inline DATATYPE ScalarDataType(DATATYPE type) {
  return IsArrayDataType(type) ? static_cast<DATATYPE>(type - kArrayDataTypeOffset) : type;
}

// A scalar type's array form; array types stay as they are.
inline DATATYPE ArrayDataType(DATATYPE type) {
  return IsArrayDataType(type) ? type : static_cast<DATATYPE>(type + kArrayDataTypeOffset);
}

}  // namespace nx::model
