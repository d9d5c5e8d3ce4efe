// A ROC tag address: point type, logical number (the point of that type), parameter and, for a
// byte whose bits may be addressed, a bit: "T-L.P" or "T-L.P:B", all decimal. Blanks are
// dropped and letters raised before the parse, and only the first 64 characters count. The
// check goes through the device's point tables for the device's model: the point type and
// parameter must be the model's, the data type the parameter's (a bit is Boolean), and a write
// the model's to make.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "common/values/datatype.h"
#include "drivers/honeywell_roc/common/roc/point_tables.h"

namespace nx::roc {

struct AddressText {
  int pointType = 0;
  int logical = 0;
  int parameter = 0;
  int bit = kNoBits;
};

// Code 0 valid, 1 a syntax error, 5 an address that ends before its parameter or bit.
int ParseAddressText(std::u16string_view text, AddressText& address);
std::u16string CanonicalText(const AddressText& address);

// A point type whose parameters above `highest` a model lacks unless it has one of `bits`.
struct ParameterLimit {
  int pointType = 0;
  std::uint16_t bits = 0;
  int highest = 0;
};

// What a device's addresses are checked against.
struct AddressRules {
  const PointTables* tables = nullptr;
  int modelFlags = -1;  // the device's model's flag bits; below 0: no model of the driver's
  std::span<const ParameterLimit> limits;
  // Point types from `userFirst` to `userLast` all have the parameters of `userFirst`.
  int userFirst = -1;
  int userLast = -1;
};

struct CheckedAddress {
  AddressText text;
  const ParameterEntry* entry = nullptr;
  DATATYPE type = DATATYPE_DEFAULT;
  bool writable = false;
  int offset = 0;  // of the parameter in the point's data
  int size = 0;
};

// The check behind drv_IsAddressValid: codes 0 valid, 1 syntax, 2 data type, 3 read-only,
// 4 model not served, 5 out of range. `dataType` in: the tag's type (Default: the parameter's),
// out: the type the tag gets; `access` in: -1 to ask (out 1 when the model may write it, else
// 0), non-zero to demand a write.
int CheckAddress(const AddressRules& rules, std::u16string_view text, int& dataType, int& access,
                 CheckedAddress& checked);

// Whether the model of `modelFlags` has what `mask` names: all its flag bits are set in it.
constexpr bool ModelHas(std::uint16_t mask, int modelFlags) {
  return modelFlags >= 0 && (mask & modelFlags) == modelFlags;
}

// The point type whose entries `pointType` is checked against (the user-defined points share
// one set); null when the tables have no such type.
const PointType* CheckedPointType(const AddressRules& rules, int pointType);
// The entry of a point type that holds `parameter` for the model, or null.
const ParameterEntry* EntryOf(const AddressRules& rules, const PointType& type, int parameter);

}  // namespace nx::roc
