// Lists two groups of dialogs share: the checksum types of the checksum dialogs and the
// string formats of Write String and Test String.
#pragma once

#include <span>

#include "platform/win/types.h"
#include "tools/txnedit/model/steps.h"

class CComboBox;

namespace nx::txnedit::steps {

struct CheckSumType {
  DWORD kind;
  int width;  // 8, 16 or 32 bits
};
// The format codes offered for a checksum of the width.
std::span<const DWORD> CheckSumFormats(int width);
// Fills the list with the types' names, each carrying its row, and selects the row named as
// the kind (none when no row is).
void FillCheckSumTypes(CComboBox& list, DWORD kind);
// The row selected in the list (the first without selection).
const CheckSumType& SelectedCheckSumType(const CComboBox& list);

// Selects the entry of exactly that text, else the first.
void SelectExactOrFirst(CComboBox& list, const WCHAR* text);

// The string format list: entry 0 one byte per character, 1 Unicode, 2 alternating byte, 3
// hex from nibbles, 4 packed 6-bit.
enum StringFormat : int { kPlainString, kUnicodeString, kAlternatingString, kHexString, kPacked6BitString };
void FillStringFormats(CComboBox& list);
// The entry of the first flag set (0 with none) and the flags of an entry.
int StringFormatOf(const txn::TextCoding& coding);
txn::TextCoding CodingOf(int entry);

}  // namespace nx::txnedit::steps
