// The tag addresses of a virtual CPU: S5/S7-style texts over a table of 56 rows (the bit,
// byte, word, KT, KC and double-word rows of inputs I/E, outputs Q/A and flags F/M, and the
// twenty item rows of data blocks 1 to 64), checked against the tag's data type with the check
// codes of the driver interface. A valid address yields the tag's place in the image.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "common/values/datatype.h"

namespace nx::s7listen {

// The memory classes of addresses, as tags keep them.
enum AddressArea : std::uint8_t { kInputs = 11, kOutputs = 12, kFlags = 13, kDataBlock = 14 };

// Item codes of the rows: 0 for the plain area rows, 1-21 for the data-block items (the S5
// spellings among them), 20 and 21 also for the KT and KC rows of the word areas.
enum ItemCode : std::uint8_t {
  kPlain = 0,
  kDbx = 1,
  kD = 2,
  kDbb = 3,
  kDl = 4,
  kDr = 5,
  kDbw = 6,
  kDw = 7,
  kDbd = 8,
  kDd = 9,
  kS = 10,
  kBcd = 11,
  kKm = 13,
  kKl = 14,
  kKr = 15,
  kKh = 16,
  kKf = 17,
  kKg = 18,
  kKd = 19,
  kKt = 20,
  kKc = 21,
};

struct AddressRow {
  const char16_t* area;
  const char16_t* item;  // empty on the plain area rows
  std::uint32_t largestStart;
  DATATYPE defaultType;
  bool array;
  AddressArea areaCode;
  ItemCode itemCode;

  bool IsBitRow() const { return defaultType == DATATYPE_BOOLEAN; }
};
std::span<const AddressRow> AddressRows();
// Whether the row takes a tag of the scalar `type`.
bool RowTakesType(const AddressRow& row, DATATYPE type);

inline constexpr char16_t kModelName[] = u"Virtual S7-300";
inline constexpr std::uint32_t kLongestValueBytes = 218;

struct ListenAddress {
  std::size_t row = 0;
  AddressArea area = kFlags;
  ItemCode item = kPlain;
  std::uint32_t startByte = 0;  // with a bit number of 8-15 on data-block bit rows, the next byte
  std::uint16_t dataBlock = 0;
  int bit = -1;
  std::uint8_t bitMask = 0;
  std::uint32_t byteLength = 0;
  DATATYPE type = DATATYPE_DEFAULT;  // Default replaced, arrays as type + 20
  std::uint32_t rows = 0;
  std::uint32_t columns = 0;

  bool IsArray() const { return type >= DATATYPE_STRING_ARRAY; }
  // The image offset of the tag's first byte (the right byte of a data word for DR and KR).
  std::size_t ImageOffset() const;
};

// Checks `text` with the tag's `type` (arrays as type + 20, Default -1) and `access` (-1 the
// row's, which is read/write) on a device whose model is `model`; returns the check code
// (kAddressValid and the others of the driver interface) and, when valid, the address.
int CheckAddress(std::u16string_view text, std::u16string_view model, int type, int access, ListenAddress& address);

// The stored form of a valid address: without blanks, in upper case.
std::u16string NormalAddressText(std::u16string_view text);

}  // namespace nx::s7listen
