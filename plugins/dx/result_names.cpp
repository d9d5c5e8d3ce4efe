/*
 * Finds a result code's name by binary search in a table fixed at compile time. ResultName turns
 * the HRESULT into the unsigned form by which the table is sorted, and a static_assert stops the
 * build when a row is out of order. The returned text is a literal, so callers may keep the
 * pointer and must not free it.
 */
#include "plugins/dx/result_names.h"

#include <algorithm>
#include <array>

namespace nx::dx {
namespace {

// One row of the table. Two codes may share a name, as 0x80040004 and 0x80040200 both give
// E_NOCONNECTION, so a name does not always lead back to one code.
struct NamedResult {
  DWORD code;
  const WCHAR* name;
};

// In code order, for the binary search.
constexpr std::array kNames{
    NamedResult{0x00000000, u"S_OK"},
    NamedResult{0x00000001, u"S_FALSE"},
    NamedResult{0x00040780, u"S_TARGET_SUBSTITUTED"},
    NamedResult{0x00040781, u"S_TARGET_OVERRIDEN"},
    NamedResult{0x00040782, u"S_CLAMP"},
    NamedResult{0x80004001, u"E_NOTIMPL"},
    NamedResult{0x80004002, u"E_NOINTERFACE"},
    NamedResult{0x80004005, u"E_FAIL"},
    NamedResult{0x80020005, u"E_TYPEMISMATCH"},
    NamedResult{0x8002000A, u"E_OVERFLOW"},
    NamedResult{0x80040004, u"E_NOCONNECTION"},
    NamedResult{0x80040200, u"E_NOCONNECTION"},
    NamedResult{0x80040201, u"E_ADVISELIMIT"},
    NamedResult{0x8007000E, u"E_OUTOFMEMORY"},
    NamedResult{0x80070057, u"E_INVALIDARG"},
    NamedResult{0xC0040700, u"E_PERSISTING"},
    NamedResult{0xC0040701, u"E_NOITEMLIST"},
    NamedResult{0xC0040702, u"E_SERVER_STATE"},
    NamedResult{0xC0040703, u"E_VERSION_MISMATCH"},
    NamedResult{0xC0040704, u"E_UNKNOWN_ITEM_PATH"},
    NamedResult{0xC0040705, u"E_UNKNOWN_ITEM_NAME"},
    NamedResult{0xC0040706, u"E_INVALID_ITEM_PATH"},
    NamedResult{0xC0040707, u"E_INVALID_ITEM_NAME"},
    NamedResult{0xC0040708, u"E_INVALID_NAME"},
    NamedResult{0xC0040709, u"E_DUPLICATE_NAME"},
    NamedResult{0xC004070A, u"E_INVALID_BROWSE_PATH"},
    NamedResult{0xC004070B, u"E_INVALID_SERVER_URL"},
    NamedResult{0xC004070C, u"E_INVALID_SERVER_TYPE"},
    NamedResult{0xC004070D, u"E_UNSUPPORTED_SERVER_TYPE"},
    NamedResult{0xC004070E, u"E_CONNECTIONS_EXIST"},
    NamedResult{0xC004070F, u"E_TOO_MANY_CONNECTIONS"},
    NamedResult{0xC0040710, u"E_OVERRIDE_BADTYPE"},
    NamedResult{0xC0040711, u"E_OVERRIDE_RANGE"},
    NamedResult{0xC0040712, u"E_SUBSTITUTE_BADTYPE"},
    NamedResult{0xC0040713, u"E_SUBSTITUTE_RANGE"},
    NamedResult{0xC0040714, u"E_INVALID_TARGET_ITEM"},
    NamedResult{0xC0040715, u"E_UNKNOWN_TARGET_ITEM"},
    NamedResult{0xC0040716, u"E_TARGET_ALREADY_CONNECTED"},
    NamedResult{0xC0040717, u"E_UNKNOWN_SERVER_NAME"},
    NamedResult{0xC0040718, u"E_UNKNOWN_SOURCE_ITEM"},
    NamedResult{0xC0040719, u"E_INVALID_SOURCE_ITEM"},
    NamedResult{0xC004071A, u"E_INVALID_QUEUE_SIZE"},
    NamedResult{0xC004071B, u"E_INVALID_DEADBAND"},
    NamedResult{0xC004071C, u"E_INVALID_CONFIG_FILE"},
    NamedResult{0xC004071D, u"E_PERSIST_FAILED"},
    NamedResult{0xC004071E, u"E_TARGET_FAULT"},
    NamedResult{0xC004071F, u"E_TARGET_NO_ACCESS"},
    NamedResult{0xC0040720, u"E_SOURCE_SERVER_FAULT"},
    NamedResult{0xC0040721, u"E_SOURCE_SERVER_NO_ACCESS"},
    NamedResult{0xC0040722, u"E_SUBSCRIPTION_FAULT"},
    NamedResult{0xC0040723, u"E_SOURCE_ITEM_BADRIGHTS"},
    NamedResult{0xC0040724, u"E_SOURCE_ITEM_BAD_QUALITY"},
    NamedResult{0xC0040725, u"E_SOURCE_ITEM_BADTYPE"},
    NamedResult{0xC0040726, u"E_SOURCE_ITEM_RANGE"},
    NamedResult{0xC0040727, u"E_SOURCE_SERVER_NOT_CONNECTED"},
    NamedResult{0xC0040728, u"E_SOURCE_SERVER_TIMEOUT"},
    NamedResult{0xC0040729, u"E_TARGET_ITEM_DISCONNECTED"},
    NamedResult{0xC004072A, u"E_TARGET_NO_WRITES_ATTEMPTED"},
    NamedResult{0xC004072B, u"E_TARGET_ITEM_BADTYPE"},
    NamedResult{0xC004072C, u"E_TARGET_ITEM_RANGE"},
};

// On unsorted rows lower_bound could miss a code without any sign of it, so a new row in the wrong
// place has to fail here.
static_assert(std::ranges::is_sorted(kNames, {}, &NamedResult::code));

}  // namespace

const WCHAR* ResultName(HRESULT code) {
  // HRESULT is signed and failure codes are negative. As DWORD they sort after the success codes,
  // which is the order of the table: 0x00040782 comes before 0x80004001.
  const auto key = static_cast<DWORD>(code);
  const auto* found = std::ranges::lower_bound(kNames, key, {}, &NamedResult::code);
  // lower_bound gives the first row not below the key, so the code itself must be compared too.
  // 0xC004071D lands on its own row and gives E_PERSIST_FAILED; 0x80040005 lands on the row of
  // 0x80040200 and gives the empty text. A key above 0xC004072C lands on end().
  return found != kNames.end() && found->code == key ? found->name : u"";
}

}  // namespace nx::dx
