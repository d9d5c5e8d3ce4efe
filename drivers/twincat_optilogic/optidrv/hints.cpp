/*
 * Builds the model's address hints from the address rows. AddressHints walks the rows, Named
 * writes one end of a range, HintOf joins the two ends and adds the data type, and AddAddressHints
 * passes the results to the model.
 */
#include "drivers/twincat_optilogic/optidrv/hints.h"

#include <cstdio>
#include <vector>

#include "common/contract/model_info.h"
#include "drivers/twincat_optilogic/optidrv/address_rows.h"
#include "platform/text/utf.h"

namespace nx::optilogic {
namespace {

// "S<slot>:DI05" or "P:KDATA", with the sub-item when the row has one.
std::string Named(const AddressRow& row, int index) {
  std::string text(1, static_cast<char>(row.classLetter));
  if (row.Kind() == ItemKind::Slot) text += "<slot>";
  text += ':' + text::Utf16ToUtf8(row.item);
  // A negative index marks an item without a number, so no digits are written.
  if (index >= 0) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%02d", index);
    text += digits;
  }
  if (!row.subItem.empty()) text += '.' + text::Utf16ToUtf8(row.subItem);
  return text;
}

AddressHint HintOf(const AddressRow& row, int low, int high, DATATYPE type) {
  std::string text = Named(row, low);
  if (high > low) text += " - " + Named(row, high);
  text += ' ' + text::Utf16ToUtf8(DataTypeName(type));
  return {text::Utf8ToUtf16(text), type, row.writable};
}

}  // namespace

std::vector<AddressHint> AddressHints() {
  std::vector<AddressHint> hints;
  for (const AddressRow& row : AddressRows()) {
    hints.push_back(HintOf(row, row.low, row.high, row.type));
    if (!row.packed) continue;
    // high is the last point counted from 0, so the division gives the last whole unit: 31 gives
    // byte 3, word 1 and double word 0. With 0 as both ends, HintOf writes a single address
    // instead of a range.
    hints.push_back(HintOf(row, 0, row.high / 8, DATATYPE_BYTE));
    hints.push_back(HintOf(row, 0, row.high / 16, DATATYPE_WORD));
    hints.push_back(HintOf(row, 0, row.high / 16, DATATYPE_SHORT));
    hints.push_back(HintOf(row, 0, row.high / 32, DATATYPE_DWORD));
    hints.push_back(HintOf(row, 0, row.high / 32, DATATYPE_LONG));
  }
  return hints;
}

void AddAddressHints(CModelInfo& info) {
  for (const AddressHint& hint : AddressHints()) info.AddHint(hint.text.c_str(), hint.type, hint.writable);
}

}  // namespace nx::optilogic
