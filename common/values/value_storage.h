// What a value (a VARIANT of the server or the framework) owns and how it is freed,
// copied and measured. A value's string is a counted string from the C heap (see
// CBstrBuffer); its array is a CArrayDescriptor. The elements of a string array are
// system strings (SysAllocString) owned by the array: copies duplicate them and clearing
// frees them.
#pragma once

#include <cstddef>
#include <memory>

#include "common/values/array_descriptor.h"
#include "common/values/bstr_buffer.h"
#include "platform/com/variant.h"

namespace nx::values {

// An array the value owns (VT_ARRAY without VT_BYREF).
bool IsArrayValue(VARTYPE vt);
// The descriptor of an array value; null when it has none.
CArrayDescriptor* ArrayOf(const VARIANT& value);

// Frees the value's string, or its array's descriptor, data and string elements, then
// makes all 16 bytes zero (VT_EMPTY). Other types own nothing here.
void ClearValue(VARIANT& value);

// A deep copy of an array value's descriptor; null when the source has none.
std::unique_ptr<CArrayDescriptor> CopyArray(const VARIANT& source);
// Reassigns the descriptor of `target` from that of `source`, an array of the same type
// (CArrayDescriptor::Assign), duplicating string elements.
void AssignArray(VARIANT& target, const VARIANT& source);
// Turns a scalar value into an array of its type: frees a scalar string, then takes
// `array` and adds VT_ARRAY.
void AdoptArray(VARIANT& value, std::unique_ptr<CArrayDescriptor> array);
// Replaces each non-null element of a string array by a copy of its own; on failure
// frees the copies made so far, leaves every element null and throws the int -1.
void DuplicateStringElements(CArrayDescriptor& array);
// Equality of two array values of one type: descriptors compare (byte sizes and bytes),
// except that string arrays compare their element texts.
bool ArraysEqual(const VARIANT& a, const VARIANT& b);

// Bytes of the value's data: an array's element count x element size; 1, 2, 4 or 8 for
// the numeric, Boolean and date types; a string's recorded byte length (0 for null);
// any other type 0.
std::size_t ValueDataSize(const VARIANT& value);
// An array's first element, a string's text, the data field of a numeric, Boolean or date
// value; null for any other type.
void* ValueDataPtr(VARIANT& value);

// Runs `fill` on a CBstrBuffer that holds the string of a VT_BSTR value and puts the
// result back, also when `fill` throws (the value then holds whatever the buffer kept).
template <typename Fill>
void UpdateString(VARIANT& value, Fill fill) {
  CBstrBuffer buffer;
  buffer.Attach(value.bstrVal);
  try {
    fill(buffer);
  } catch (...) {
    value.bstrVal = buffer.Detach();
    throw;
  }
  value.bstrVal = buffer.Detach();
}

}  // namespace nx::values
