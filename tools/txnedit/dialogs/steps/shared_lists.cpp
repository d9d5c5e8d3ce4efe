#include "tools/txnedit/dialogs/steps/shared_lists.h"

#include "platform/ui/control_messages.h"
#include "platform/ui/controls.h"
#include "tools/txnedit/editor/display_texts.h"
#include "tools/txnedit/dialogs/steps/format_selector.h"
#include "tools/txnedit/dialogs/steps/step_texts.h"

namespace nx::txnedit::steps {
namespace {

constexpr CheckSumType kTypes[] = {
    {3, 8},   {7, 8},  {21, 8},  {4, 8},   {22, 8},  {24, 8},  {25, 8}, {6, 8},   {26, 16},
    {27, 16}, {0, 16}, {29, 16}, {28, 16}, {23, 16}, {1, 16},  {2, 16}, {30, 16}, {32, 16},
    {33, 16}, {5, 16}, {19, 32}, {20, 32}, {18, 16}, {8, 8},   {9, 8},  {10, 16}, {11, 16},
    {12, 8},  {13, 8}, {14, 16}, {15, 16}, {16, 8},  {17, 16}, {31, 8},
};

constexpr const WCHAR* kStringFormatNames[] = {
    u"ASCII String  [ccc...]", u"Unicode String [u1u2u3u4...]", u"Alternating Byte ASCII String [0 c 0 c ....]",
    u"ASCII Hex String From Nibbles [hh hh hh...]", u"ASCII String (packed 6-bit) [cccc ...]"};

}  // namespace

std::span<const DWORD> CheckSumFormats(int width) {
  if (width == 8) return format_lists::kCheckSum8;
  if (width == 32) return format_lists::kCheckSum32;
  return format_lists::kCheckSum16;
}

void FillCheckSumTypes(CComboBox& list, DWORD kind) {
  list.ResetContent();
  int row = 0;
  for (const CheckSumType& type : kTypes) list.SetItemData(list.AddString(GetCheckSumName(type.kind)), row++);
  list.SetCurSel(list.FindStringExact(-1, GetCheckSumName(kind)));
}

const CheckSumType& SelectedCheckSumType(const CComboBox& list) {
  const int index = list.GetCurSel();
  const DWORD_PTR row = index < 0 ? 0 : list.GetItemData(index);
  return kTypes[row < std::size(kTypes) ? row : 0];
}

void SelectExactOrFirst(CComboBox& list, const WCHAR* text) {
  const int found = list.FindStringExact(-1, text);
  list.SetCurSel(found == CB_ERR ? 0 : found);
}

void FillStringFormats(CComboBox& list) {
  list.ResetContent();
  for (const WCHAR* name : kStringFormatNames) list.AddString(name);
}

int StringFormatOf(const txn::TextCoding& coding) {
  if (coding.unicode != 0) return kUnicodeString;
  if (coding.alternatingByte != 0) return kAlternatingString;
  if (coding.hexFromNibbles != 0) return kHexString;
  if (coding.packed6Bit != 0) return kPacked6BitString;
  return kPlainString;
}

txn::TextCoding CodingOf(int entry) {
  txn::TextCoding coding;
  coding.unicode = entry == kUnicodeString ? 1 : 0;
  coding.alternatingByte = entry == kAlternatingString ? 1 : 0;
  coding.hexFromNibbles = entry == kHexString ? 1 : 0;
  coding.packed6Bit = entry == kPacked6BitString ? 1 : 0;
  return coding;
}

}  // namespace nx::txnedit::steps
