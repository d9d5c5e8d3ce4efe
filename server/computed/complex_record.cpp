/*
 * Serialises the last samples of a complex tag's elements into one byte vector and wraps that
 * vector in a variant array. The small writers append to the same vector, so the order of the
 * calls is the record's layout. The elements are only read here; resetting them is left to the
 * caller.
 */
#include "server/computed/complex_record.h"

#include <cstring>

#include "platform/com/bstr.h"
#include "platform/com/vartype_info.h"
#include "server/computed/complex_tag_element.h"
#include "server/model/tags/value.h"

namespace nx::computed {
namespace {

// Appends the lowest bytes first: 0x0102 in two bytes becomes 02 01. Higher bytes that don't fit
// the width are dropped.
void Put(std::vector<std::uint8_t>& out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// The count is in characters, not bytes, and no terminator is written.
void PutText(std::vector<std::uint8_t>& out, const WCHAR* text, std::uint32_t length) {
  Put(out, length, 4);
  for (std::uint32_t i = 0; i < length; ++i) Put(out, text[i], 2);
}

// How many bytes of the VARIANT's payload a scalar of the type occupies; 0 for the types
// whose payload is an address (strings, arrays, objects, references) or nothing.
std::size_t ScalarWidth(VARTYPE type) {
  if (type == VT_BSTR || type == VT_VARIANT) return 0;
  return nx::com::ArrayElementSize(type);
}

// The payload starts as zeros and only the scalar's own bytes are copied in, so no address or
// leftover union bytes reach the clients. A VT_I2 of 5 gives 02 00, six zeros, 05 00 and six more
// zeros. A null string is written as a count of 0.
void PutValue(std::vector<std::uint8_t>& out, const VARIANT& value) {
  Put(out, value.vt, 2);
  Put(out, 0, 6);
  std::uint8_t payload[8] = {};
  std::memcpy(payload, &value.llVal, ScalarWidth(value.vt));
  out.insert(out.end(), payload, payload + sizeof payload);
  if (value.vt == VT_BSTR) PutText(out, value.bstrVal, value.bstrVal != nullptr ? SysStringLen(value.bstrVal) : 0);
}

}  // namespace

std::vector<std::uint8_t> PackComplexRecord(const std::vector<const CComplexTagElement*>& elements) {
  std::vector<std::uint8_t> record;
  Put(record, elements.size(), 4);
  for (const CComplexTagElement* element : elements) {
    const CString& itemId = element->GetItemId();
    PutText(record, itemId, static_cast<std::uint32_t>(itemId.GetLength()));
    PutValue(record, element->GetValue());
    Put(record, element->GetQuality(), 2);
    Put(record, element->GetTimestamp().dwLowDateTime, 4);
    Put(record, element->GetTimestamp().dwHighDateTime, 4);
  }
  return record;
}

bool ComplexRecordValue(const std::vector<std::uint8_t>& record, CValue& value) {
  value.Clear();
  value.SetByte(0);
  // A thrown int becomes a false result, with the value emptied again.
  try {
    value.CreateArray(static_cast<DWORD>(record.size()), record.data());
  } catch (int) {
    value.Clear();
    return false;
  }
  return true;
}

}  // namespace nx::computed
