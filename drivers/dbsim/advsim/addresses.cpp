/*
 * Checks a tag address against a device's settings and rewrites it in place. CheckSimAddress
 * chooses by the last '.': with one, the address is tried as a column of the table, without one as
 * the MoveTo tag. Both paths fill in a default type and access. IsMoveToAddress and ColumnOf
 * neither trim nor remove quotes, so they expect the form the check has written back.
 */
#include "drivers/dbsim/advsim/addresses.h"

#include "common/values/datatype.h"
#include "drivers/vallib_3/driver_hooks.h"

namespace nx::advsim {
namespace {

constexpr int kReadOnly = 0;
constexpr int kReadWrite = 1;

CString TrimmedOfSpaces(const CString& text) {
  CString copy = text;
  copy.Trim(u' ');
  return copy;
}

int CheckColumn(const SimAddressRules& rules, CString& address, int dot, int& dataType, int& access) {
  const CString table = TrimmedOfSpaces(address.Left(dot));
  const CString column = TrimmedOfSpaces(address.Mid(dot + 1));
  if (table.CompareNoCase(rules.table) != 0) return kAddressOutOfRange;
  if (dataType == DATATYPE_DEFAULT) dataType = DATATYPE_STRING;
  if (access == -1) access = kReadOnly;
  if (access == kReadWrite) return kAddressReadOnly;
  // With the table "Orders", " orders . Name " becomes "orders.Name": spaces go, but the letter
  // case stays as typed.
  address = table + u"." + column;
  return kAddressValid;
}

int CheckMoveTo(CString& address, int& dataType, int& access) {
  CString bare = address;
  // VAR="MoveTo" with quotes must match too, and the stored address loses them so that
  // IsMoveToAddress recognises it later.
  bare.Remove(u'"');
  if (bare.CompareNoCase(kMoveToAddress) != 0) return kAddressOutOfRange;
  if (dataType == DATATYPE_DEFAULT) dataType = DATATYPE_LONG;
  if (dataType < DATATYPE_BOOLEAN || dataType > DATATYPE_DOUBLE) return kAddressBadDataType;
  if (access == -1) access = kReadWrite;
  address = bare;
  return kAddressValid;
}

}  // namespace

int CheckSimAddress(const SimAddressRules& rules, CString& address, int& dataType, int& access) {
  // Comes first: while tags wait to be generated, an address passes unchanged, with type and
  // access as the caller gave them.
  if (rules.generationPending) return kAddressValid;
  if (rules.accessMethod != 0) return kAddressOutOfRange;
  const int dot = address.ReverseFind(u'.');
  if (dot >= 0) return CheckColumn(rules, address, dot, dataType, access);
  return CheckMoveTo(address, dataType, access);
}

bool IsMoveToAddress(const std::u16string& address) {
  return CString(address.c_str()).CompareNoCase(kMoveToAddress) == 0;
}

std::u16string ColumnOf(const std::u16string& address) {
  const size_t dot = address.rfind(u'.');
  return dot == std::u16string::npos ? address : address.substr(dot + 1);
}

}  // namespace nx::advsim
