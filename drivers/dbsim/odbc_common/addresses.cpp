/*
 * Validates tag addresses for the four access methods and splits cell addresses into a column and
 * a row index. CheckAddress settles the access right, then hands the text to the rules of the
 * device's method, which may rewrite it and replace a default data type. ParseTableCell and
 * ParseQueryCell report no errors: odd text gives an empty column or a row below 0. Internal tags
 * are recognised by comparing whole texts, with double quotes removed, against constant tables.
 */
#include "drivers/dbsim/odbc_common/addresses.h"

#include <climits>
#include <iterator>

#include "common/values/datatype.h"
#include "drivers/vallib_3/driver_hooks.h"

namespace nx::odbc_common {
namespace {

// The order must follow InternalTag from kCurrentRecord on, because InternalTagOf turns an index
// into the enum value. The texts carry no double quotes, as they are compared with addresses
// stripped of them.
constexpr const WCHAR* kDynamicInternalTags[] = {
    u"<INTERNALTAG VAR=CurrentRecord />", u"<INTERNALTAG VAR=RecordCount />", u"<INTERNALTAG VAR=MoveFirst />",
    u"<INTERNALTAG VAR=MoveLast />",      u"<INTERNALTAG VAR=MoveNext />",    u"<INTERNALTAG VAR=MovePrev />",
    u"<INTERNALTAG VAR=Move />"};
constexpr const WCHAR* kExecuteTag = u"<INTERNALTAG VAR=Execute />";

bool IsDigit(WCHAR c) { return c >= u'0' && c <= u'9'; }

CString Trimmed(const CString& text) {
  CString copy = text;
  copy.Trim();
  return copy;
}

// Array types, String, BCD, LBCD and Date cannot hold an internal tag's value.
int InternalTagType(int& dataType, int defaultType) {
  // Replaced before the test, so that the default type is tested as well.
  if (dataType == DATATYPE_DEFAULT) dataType = defaultType;
  if (dataType >= DATATYPE_STRING_ARRAY || dataType == DATATYPE_STRING || dataType == DATATYPE_BCD ||
      dataType == DATATYPE_LBCD || dataType == DATATYPE_DATE)
    return kAddressBadDataType;
  return kAddressValid;
}

// With the table "orders" configured, "Orders[ 007 ]. Name" becomes "Orders [7].Name": the blanks
// and leading zeros go, while the table keeps the letter case that was typed.
int CheckFixedTable(const AddressRules& rules, CString& address, int& dataType) {
  const int open = address.Find(u'[');
  const int close = open < 0 ? -1 : address.Find(u']', open);
  // The last '.' is taken, so a table name may contain dots itself, as in "dbo.Orders [3].Name".
  const int dot = address.ReverseFind(u'.');
  if (open < 0 || close < 0 || dot < close) return kAddressSyntaxError;
  const CString table = Trimmed(address.Left(open));
  if (table.CompareNoCase(rules.table) != 0) return kAddressOutOfRange;
  const CString number = address.Mid(open + 1, close - open - 1);
  if (number.IsEmpty()) return kAddressSyntaxError;
  long long record = 0;
  for (int i = 0; i < number.GetLength(); ++i) {
    const WCHAR c = number[i];
    if (c == u' ') continue;
    if (!IsDigit(c)) return kAddressSyntaxError;
    record = record * 10 + (c - u'0');
    // Tested after each digit, so a long row of digits cannot overflow the 64-bit value, and the
    // cast to int below loses nothing. 2147483647 passes, 2147483648 is out of range.
    if (record > INT_MAX) return kAddressOutOfRange;
  }
  const CString column = Trimmed(address.Mid(dot + 1));
  if (column.IsEmpty()) return kAddressSyntaxError;
  // Written after the last test that can fail, so a refused address stays as it was typed.
  address.Format(u"%s [%d].%s", static_cast<const WCHAR*>(table), static_cast<int>(record),
                 static_cast<const WCHAR*>(column));
  if (dataType == DATATYPE_DEFAULT) dataType = DATATYPE_STRING;
  return kAddressValid;
}

int CheckDynamicTable(const AddressRules& rules, CString& address, int& dataType) {
  // None of the internal tag texts contains a '.', so one in the address means table and column.
  // "dbo.Orders.Name" gives the table "dbo.Orders" and the column "Name".
  const int dot = address.ReverseFind(u'.');
  if (dot >= 0) {
    const CString table = Trimmed(address.Left(dot));
    if (table.CompareNoCase(rules.table) != 0) return kAddressOutOfRange;
    const CString column = Trimmed(address.Mid(dot + 1));
    if (column.IsEmpty()) return kAddressSyntaxError;
    address = table + u"." + column;
    if (dataType == DATATYPE_DEFAULT) dataType = DATATYPE_STRING;
    return kAddressValid;
  }
  CString bare = address;
  bare.Remove(u'"');
  for (const WCHAR* tag : kDynamicInternalTags) {
    if (bare.CompareNoCase(tag) != 0) continue;
    const CString name(tag);
    // These three default to a number, the other four to a Boolean. The closing " />" in the last
    // search keeps MoveFirst, MoveLast, MoveNext and MovePrev from matching.
    const bool counts =
        name.Find(u"CurrentRecord") >= 0 || name.Find(u"RecordCount") >= 0 || name.Find(u"VAR=Move />") >= 0;
    return InternalTagType(dataType, counts ? DATATYPE_LONG : DATATYPE_BOOLEAN);
  }
  return kAddressOutOfRange;
}

int CheckStoredProcedure(CString& address, int& dataType) {
  const CString prefix(kInternalTagPrefix);
  // The prefix is compared without regard to case, but the whole text below exactly. "<internaltag
  // var=execute />" is therefore refused instead of passing as a parameter name.
  if (address.Left(prefix.GetLength()).CompareNoCase(prefix) != 0) {
    if (dataType == DATATYPE_DEFAULT) dataType = DATATYPE_STRING;
    return kAddressValid;
  }
  CString bare = address;
  bare.Remove(u'"');
  if (bare != kExecuteTag) return kAddressOutOfRange;
  const int code = InternalTagType(dataType, DATATYPE_BOOLEAN);
  // The stored form has no double quotes, so VAR="Execute" and VAR=Execute end as the same
  // address.
  if (code == kAddressValid) address = bare;
  return code;
}

// The number after '[' as far as the following ']' (or the end), read as _wtoi reads.
long long NumberAfter(const std::u16string& address, size_t open) {
  size_t at = open + 1;
  while (at < address.size() && address[at] == u' ') ++at;
  bool negative = false;
  if (at < address.size() && (address[at] == u'-' || address[at] == u'+')) negative = address[at++] == u'-';
  long long value = 0;
  // Stops at the first character that is no digit, so "[12]" gives 12 and "[x]" gives 0. It also
  // stops once the value passes INT_MAX, which keeps the multiplication within 64 bits.
  for (; at < address.size() && IsDigit(address[at]) && value <= INT_MAX; ++at)
    value = value * 10 + (address[at] - u'0');
  return negative ? -value : value;
}

std::u16string TrimmedRight(std::u16string text) {
  while (!text.empty() && text.back() == u' ') text.pop_back();
  return text;
}

std::u16string TrimmedBoth(std::u16string text) {
  text = TrimmedRight(std::move(text));
  const size_t first = text.find_first_not_of(u' ');
  // An all-blank text has no first character to keep, and substr would throw on npos.
  return first == std::u16string::npos ? std::u16string() : text.substr(first);
}

}  // namespace

InternalTag InternalTagOf(const std::u16string& address) {
  CString bare(address.c_str());
  bare.Remove(u'"');
  for (size_t i = 0; i < std::size(kDynamicInternalTags); ++i) {
    // The 1 skips kNone: MoveFirst has index 2 and becomes kMoveFirst, which is 3.
    if (bare.CompareNoCase(kDynamicInternalTags[i]) == 0) return static_cast<InternalTag>(i + 1);
  }
  return InternalTag::kNone;
}

bool IsInternalTagAddress(const WCHAR* address) {
  const std::u16string_view prefix(kInternalTagPrefix);
  return address != nullptr && std::u16string_view(address).substr(0, prefix.size()) == prefix;
}

int CheckAddress(const AddressRules& rules, CString& address, int& dataType, int& access) {
  // An access of -1 means not chosen yet. Stored procedures then get 1 whatever the device's write
  // setting; an access already chosen is kept.
  if (access == -1) access = rules.accessMethod == kStoredProcedure ? 1 : (rules.writeAccess ? 1 : 0);
  // While a generation is pending the address passes unchecked and unchanged, and the data type
  // may still be DATATYPE_DEFAULT afterwards.
  if (rules.generationPending) return kAddressValid;
  switch (rules.accessMethod) {
    case kFixedTable:
      return CheckFixedTable(rules, address, dataType);
    case kDynamicTable:
      return CheckDynamicTable(rules, address, dataType);
    case kQuery:
      if (IsInternalTagAddress(address)) return kAddressSyntaxError;
      if (dataType == DATATYPE_DEFAULT) dataType = DATATYPE_STRING;
      return kAddressValid;
    case kStoredProcedure:
      return CheckStoredProcedure(address, dataType);
    default:
      return kAddressOutOfRange;
  }
}

CellAddress ParseTableCell(const std::u16string& address) {
  const size_t open = address.find(u'[');
  const size_t dot = address.rfind(u'.');
  CellAddress cell;
  cell.column = TrimmedBoth(dot == std::u16string::npos ? std::u16string() : address.substr(dot + 1));
  // "Orders [3].Name" gives row 2. "[0]" and "[]" both give -1, which stands for no row.
  cell.row = open == std::u16string::npos ? 0 : NumberAfter(address, open) - 1;
  return cell;
}

CellAddress ParseQueryCell(const std::u16string& address) {
  const size_t open = address.find(u'[');
  CellAddress cell;
  // Without a '[' the search yields npos and substr takes the whole address. Leading blanks stay
  // part of the column here, unlike in ParseTableCell.
  cell.column = TrimmedRight(address.substr(0, open));
  cell.row = open == std::u16string::npos ? 0 : NumberAfter(address, open) - 1;
  return cell;
}

}  // namespace nx::odbc_common
