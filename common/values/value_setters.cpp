#include "common/values/value_setters.h"

#include "common/values/bstr_buffer.h"
#include "common/values/value_storage.h"

namespace nx::values {
namespace {

void StoreNumberText(VARIANT& value, const Number& number) {
  UpdateString(value, [&number](CBstrBuffer& buffer) {
    if (number.isReal) {
      buffer.FromDouble(number.real);
    } else if (number.integer < 0) {
      buffer.FromLong(static_cast<LONG>(number.integer));
    } else {
      buffer.FromDWord(static_cast<DWORD>(number.integer));
    }
  });
}

// Makes an empty value a string; true when the value holds a string.
bool BecomesString(VARIANT& value) {
  if (value.vt == VT_EMPTY) {
    value.vt = VT_BSTR;
    value.bstrVal = nullptr;
  }
  return value.vt == VT_BSTR;
}

template <typename Char>
void SetParsedText(VARIANT& value, const Char* text) {
  if (IsIntegerVarType(value.vt) || IsRealVarType(value.vt) || value.vt == VT_BOOL) {
    // Text never reads as NaN, so the NaN rule does not matter here.
    SetNumber(value, ParseNumberFor(value.vt, text), value.vt, NanTruth::Zero);
  }
}

}  // namespace

void SetNumber(VARIANT& value, const Number& number, VARTYPE ownType, NanTruth nan) {
  if (value.vt == VT_EMPTY) value.vt = ownType;
  if (value.vt == VT_BOOL) {
    value.boolVal = IsNonZero(number, nan) ? VARIANT_TRUE : VARIANT_FALSE;
  } else if (IsIntegerVarType(value.vt) || IsRealVarType(value.vt)) {
    StoreNumberAt(&value.llVal, value.vt, number);
  } else if (value.vt == VT_BSTR) {
    StoreNumberText(value, number);
  }
}

void SetText(VARIANT& value, const WCHAR* text) {
  if (BecomesString(value)) {
    UpdateString(value, [text](CBstrBuffer& buffer) { buffer.FromString(text); });
  } else {
    SetParsedText(value, text);
  }
}

void SetAnsiText(VARIANT& value, const char* text) {
  if (BecomesString(value)) {
    UpdateString(value, [text](CBstrBuffer& buffer) { buffer.FromAnsi(text); });
  } else {
    SetParsedText(value, text);
  }
}

}  // namespace nx::values
