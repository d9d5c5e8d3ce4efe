/*
 * Copies text into task memory for COM callers and compares VARIANT values, with no state kept
 * between calls.
 */
#include "plugins/dx/task_text.h"

#include <cstring>

#include "platform/com/task_memory.h"
#include "platform/com/variant.h"

namespace nx::dx {

LPWSTR TaskString(const CString& text) {
  const std::size_t length = static_cast<std::size_t>(text.GetLength());
  auto* copy = static_cast<LPWSTR>(CoTaskMemAlloc((length + 1) * sizeof(WCHAR)));
  if (copy == nullptr) return nullptr;
  // Copies by length, so the terminator is not part of the copy and is written separately.
  std::memcpy(copy, static_cast<const WCHAR*>(text), length * sizeof(WCHAR));
  copy[length] = 0;
  return copy;
}

bool SameValue(const VARIANT& a, const VARIANT& b) {
  if (a.vt != b.vt) return false;
  // By-reference values never match either, even when both point at one variable.
  if ((a.vt & VT_ARRAY) != 0 || (a.vt & VT_BYREF) != 0) return false;
  if (a.vt == VT_EMPTY || a.vt == VT_NULL) return true;
  if (a.vt == VT_BSTR) return TextOf(a.bstrVal) == TextOf(b.bstrVal);
  VARIANT left;
  VARIANT right;
  VariantInit(&left);
  VariantInit(&right);
  // A type that cannot become a double leaves this false, so the pair counts as different.
  const bool numbers =
      SUCCEEDED(VariantChangeType(&left, &a, 0, VT_R8)) && SUCCEEDED(VariantChangeType(&right, &b, 0, VT_R8));
  const bool same = numbers && left.dblVal == right.dblVal;
  VariantClear(&left);
  VariantClear(&right);
  return same;
}

}  // namespace nx::dx
