/*
 * Decides whether a tag address is usable by first settling access, data type and length, then
 * running the text through a state machine one character at a time. CheckSysMonAddress joins the
 * two steps and skips the syntax when the fields already fail. The field check writes resolved
 * defaults back to its caller, while the syntax check changes nothing. No state is kept between
 * calls.
 */
#include "drivers/weather_host_tools/drv_sysmon/addresses.h"

#include <cwctype>

#include "common/values/datatype.h"
#include "drivers/vallib_3/driver_hooks.h"

namespace nx::sysmon {
namespace {

constexpr int kReadOnly = 0;

// The states of the syntax check.
enum State {
  kStart = 0,
  kObject = 1,
  kAfterOpen = 2,
  kParentOrInstance = 3,
  kInstance = 4,
  kAfterSlash = 5,
  kAfterHash = 6,
  kIndex = 7,
  kAfterClose = 8,
  kAfterBackslash = 9,
  kCounter = 10,
  kError = -1,
};

bool IsDigit(WCHAR c) { return c >= u'0' && c <= u'9'; }

// One step of the syntax check. For "cpu(a#1)\t" the states run kObject, kAfterOpen,
// kParentOrInstance, kAfterHash, kIndex, kAfterClose, kAfterBackslash, kCounter.
State Next(State state, WCHAR c) {
  switch (state) {
    case kStart:
      return c == u'(' || c == u')' || c == u'/' || c == u'\\' || c == u':' ? kError : kObject;
    case kObject:
      if (c == u'(') return kAfterOpen;
      return c == u'\\' ? kAfterBackslash : kObject;
    case kAfterOpen:
      return c == u')' || c == u'/' ? kError : kParentOrInstance;
    // The first name in the parentheses may turn out to be a parent or an instance; only a
    // following slash makes it a parent.
    case kParentOrInstance:
      if (c == u'/') return kAfterSlash;
      if (c == u')') return kAfterClose;
      return c == u'#' ? kAfterHash : kParentOrInstance;
    case kInstance:
      if (c == u'#') return kAfterHash;
      return c == u')' ? kAfterClose : kInstance;
    case kAfterSlash:
      return c == u'#' || c == u')' ? kError : kInstance;
    case kAfterHash:
      // At least one digit must follow the hash, so "a(b#)\c" is refused.
      return IsDigit(c) ? kIndex : kError;
    case kIndex:
      if (IsDigit(c)) return kIndex;
      return c == u')' ? kAfterClose : kError;
    case kAfterClose:
      return c == u'\\' ? kAfterBackslash : kError;
    case kAfterBackslash:
      return kCounter;
    case kCounter:
      return c == u'\\' ? kError : kCounter;
    case kError:
      break;
  }
  return kError;
}

}  // namespace

bool CheckAddressSyntax(const CString& address) {
  const std::u16string_view text(static_cast<const WCHAR*>(address), static_cast<size_t>(address.GetLength()));
  if (text.starts_with(kHintPrefix)) return false;
  State state = kStart;
  bool opened = false;
  // Set only when the instance part closes straight after its first name.
  bool closedAfterName = false;
  for (const WCHAR c : text) {
    if (std::iswspace(static_cast<wint_t>(c)) != 0) continue;
    // In a counter path an asterisk is a wildcard for many counters, while a tag reads a single
    // value, so it is refused even in the counter name.
    if (c == u'*') return false;
    // Catches a second opening parenthesis that Next alone would let through, as in "a(b(c)\d".
    // Once the counter name has begun, parentheses are ordinary characters.
    if (c == u'(' && opened && state != kCounter) return false;
    if (c == u')' && closedAfterName && state != kCounter) return false;
    const State next = Next(state, c);
    if (next == kError) return false;
    if (next == kAfterOpen) opened = true;
    if (state == kParentOrInstance && next == kAfterClose) closedAfterName = true;
    state = next;
  }
  // Text that ends early is refused: "a(b)" stops in kAfterClose, "a\" in kAfterBackslash, and
  // blank text never leaves kStart.
  return state == kCounter;
}

// The defaults land in the caller's variables even when a later check refuses the address, so a
// changed type or access does not mean success.
int CheckAddressFields(const CString& address, int& dataType, int& access) {
  if (access == -1) access = kReadOnly;
  if (access != kReadOnly) return kAddressReadOnly;
  if (dataType == DATATYPE_DEFAULT) dataType = DATATYPE_DOUBLE;
  if (dataType != DATATYPE_LONG && dataType != DATATYPE_DOUBLE) return kAddressBadDataType;
  if (address.GetLength() == 0) return kAddressMissing;
  if (address.GetLength() > kMaxAddressLength) return kAddressOutOfRange;
  return kAddressValid;
}

int CheckSysMonAddress(const CString& address, int& dataType, int& access) {
  const int code = CheckAddressFields(address, dataType, access);
  if (code != kAddressValid) return code;
  return CheckAddressSyntax(address) ? kAddressValid : kAddressSyntaxError;
}

}  // namespace nx::sysmon
