/*
 * Builds the address hints of a model: for each of its table rows, the range of addresses as text
 * followed by a data type name. ModelHints takes the rows from RowsOf and chooses the types to
 * offer by each row's default type; Add joins RangeText's range with the type name. The ranges
 * come from the rows and slot limits, so a changed table row changes its hints too.
 */
#include "drivers/adkoyo/drv_ad_ebc/hints.h"

#include <cstdio>
#include <string>

#include "common/values/datatype.h"
#include "drivers/adkoyo/drv_ad_ebc/address_table.h"
#include "drivers/adkoyo/drv_ad_ebc/models.h"

namespace nx::ebc {
namespace {

constexpr int kLastSlot = kUsableSlots - 1;
constexpr int kLastBase = 3;

// Goes character by character, which is faithful for ASCII only; the table's prefixes and
// mnemonics must stay within it.
std::string Narrow(std::u16string_view text) { return std::string(text.begin(), text.end()); }

std::u16string Widen(const std::string& text) { return std::u16string(text.begin(), text.end()); }

template <typename... Args>
std::string Format(const char* format, Args... args) {
  // snprintf cuts a longer text at 159 characters instead of overrunning. The arguments must match
  // the format's types, hence the c_str() calls and the `unsigned{...}` around the row's numbers.
  char buffer[160];
  std::snprintf(buffer, sizeof buffer, format, args...);
  return buffer;
}

// The range text of a row without the type name; `high` may be reduced, `dims` follows items.
std::string RangeText(int model, const AddressRow& row, unsigned high, const char* dims) {
  const std::string slotPrefix = Narrow(row.slotPrefix);
  const std::string basePrefix = Narrow(row.basePrefix);
  const std::string mnemonic = Narrow(row.mnemonic);
  const std::string item = Narrow(row.item);
  const bool h4 = model == kH4;
  switch (row.category) {
    case Category::Io: {
      // Slots are counted from 1 on this model and from 0 on the others.
      const int firstSlot = model == kTerminatorIo ? 1 : 0;
      if (h4) {
        return Format("%s0:%s0:%s%03u - %s%d:%s%2d:%s%03u", basePrefix.c_str(), slotPrefix.c_str(), mnemonic.c_str(),
                      unsigned{row.low}, basePrefix.c_str(), kLastBase, slotPrefix.c_str(), kLastSlot, mnemonic.c_str(),
                      high);
      }
      return Format("%s%d:%s%03u - %s%2d:%s%03u", slotPrefix.c_str(), firstSlot, mnemonic.c_str(), unsigned{row.low},
                    slotPrefix.c_str(), kLastSlot, mnemonic.c_str(), high);
    }
    case Category::Serial:
      // An "EBC" prefix stands for a single place with no slot, so the hint is one address and not
      // a range.
      if (basePrefix == "EBC") {
        return Format("%s:%s%u.%s%s", basePrefix.c_str(), mnemonic.c_str(), unsigned{row.low}, item.c_str(), dims);
      }
      if (h4) {
        return Format("%s0:%s0:%s%u.%s%s - %s%d:%s%2d:%s%u.%s%s", basePrefix.c_str(), slotPrefix.c_str(),
                      mnemonic.c_str(), unsigned{row.low}, item.c_str(), dims, basePrefix.c_str(), kLastBase,
                      slotPrefix.c_str(), kLastSlot, mnemonic.c_str(), high, item.c_str(), dims);
      }
      return Format("%s%d:%s%u.%s%s - %s%2d:%s%u.%s%s", slotPrefix.c_str(), 0, mnemonic.c_str(), unsigned{row.low},
                    item.c_str(), dims, slotPrefix.c_str(), kLastSlot, mnemonic.c_str(), high, item.c_str(), dims);
    case Category::Status:
      if (basePrefix == "EBC") {
        return Format("%s:%s.%s%u%s", basePrefix.c_str(), mnemonic.c_str(), item.c_str(), unsigned{row.low}, dims);
      }
      return Format("%s%d:%s.%s%u%s - %s%2d:%s.%s%u%s", slotPrefix.c_str(), 0, mnemonic.c_str(), item.c_str(),
                    unsigned{row.low}, dims, slotPrefix.c_str(), kLastSlot, mnemonic.c_str(), item.c_str(), high, dims);
    // The remaining categories have no slot: numbers 0 to 7 under mnemonic X read "X.00 - X.07".
    default:
      return Format("%s.%02u - %s.%02u", mnemonic.c_str(), unsigned{row.low}, mnemonic.c_str(), high);
  }
}

void Add(std::vector<AddressHint>& hints, int model, const AddressRow& row, int type, unsigned high,
         const char* dims = "") {
  std::u16string text = Widen(RangeText(model, row, high, dims) + " ");
  text += DataTypeName(static_cast<DATATYPE>(type));
  hints.push_back({std::move(text), type, row.writable});
}

// GS models get their rows from a lookup of their own; for the others a row belongs to the one
// model it names. The pointers borrow the rows and own nothing.
std::vector<const AddressRow*> RowsOf(int model) {
  if (IsGsModel(model)) return GsRowsOf(model);
  std::vector<const AddressRow*> rows;
  for (const AddressRow& row : AddressTable()) {
    if (row.model == model) rows.push_back(&row);
  }
  return rows;
}

}  // namespace

std::vector<AddressHint> ModelHints(int model) {
  std::vector<AddressHint> hints;
  for (const AddressRow* each : RowsOf(model)) {
    const AddressRow& row = *each;
    const unsigned high = row.high;
    switch (row.defaultType) {
      case DATATYPE_BOOLEAN:
        Add(hints, model, row, DATATYPE_BOOLEAN, high);
        // Only I/O points can also be read in groups. The hint gives the first bit of the group,
        // so the top of the range drops by its width less one: with `high` 63, a byte may start at
        // 56 at the latest and a word at 48. `high` must be at least 15.
        if (row.category == Category::Io) {
          Add(hints, model, row, DATATYPE_BYTE, high - 7);
          Add(hints, model, row, DATATYPE_WORD, high - 15);
          Add(hints, model, row, DATATYPE_SHORT, high - 15);
        }
        break;
      case DATATYPE_BYTE:
        Add(hints, model, row, DATATYPE_BYTE, high);
        Add(hints, model, row, DATATYPE_CHAR, high);
        break;
      // Offered as byte and character arrays with row and column, and as a string, which takes no
      // dimensions.
      case DATATYPE_BYTE_ARRAY:
        Add(hints, model, row, DATATYPE_BYTE, high, "[r][c]");
        Add(hints, model, row, DATATYPE_CHAR, high, "[r][c]");
        Add(hints, model, row, DATATYPE_STRING, high);
        break;
      case DATATYPE_WORD:
        Add(hints, model, row, DATATYPE_WORD, high);
        Add(hints, model, row, DATATYPE_SHORT, high);
        break;
      case DATATYPE_DWORD:
        Add(hints, model, row, DATATYPE_DWORD, high);
        Add(hints, model, row, DATATYPE_LONG, high);
        break;
      // Any default type not listed above is shown as a float.
      default:
        Add(hints, model, row, DATATYPE_FLOAT, high);
        break;
    }
  }
  return hints;
}

}  // namespace nx::ebc
