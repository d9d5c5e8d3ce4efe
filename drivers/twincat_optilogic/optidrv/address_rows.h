// The OptiLogic address items: which items the base (B), the slot modules (S) and the operator
// panel (P) have, their index ranges, sub-items, default types and access, and how each is
// named and described when tags are generated. The row number is what the tag keeps and what
// the modules decide their support by.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "common/values/datatype.h"

namespace nx::optilogic {

enum class ItemKind : std::uint8_t { Base = 1, Slot = 2, Panel = 3 };

// The array a row's values may be: none, bytes of a serial port's buffer, a text line.
enum class RowArray : std::uint8_t { None, SerialBytes, TextLine };

inline constexpr int kSerialBufferBytes = 48;
inline constexpr int kTextLineLength = 20;

struct AddressRow {
  char16_t classLetter = u'S';
  std::u16string_view item;
  int low = -1;  // the index range; -1: the item takes no index
  int high = -1;
  std::u16string_view subItem;  // empty: none
  DATATYPE type = DATATYPE_BOOLEAN;
  bool writable = false;
  RowArray array = RowArray::None;
  bool packed = false;    // Boolean points packed eight to a byte in the module's image
  bool decimals = false;  // takes a ".n" decimals suffix
  int style = 0;          // how generated tags are named (tag_generation.h)
  std::u16string_view description;
  std::u16string_view rangeDescription;  // empty: none

  bool HasIndex() const { return low >= 0; }
  ItemKind Kind() const;
};

// The 69 rows, by number.
std::span<const AddressRow> AddressRows();
const AddressRow& RowAt(int row);

// Row numbers the modules refer to.
namespace rows {
inline constexpr int kDi = 0, kDo = 1, kFsType = 2, kFsPattern = 3, kFsTime = 4, kFsSet = 5, kAi = 6;
inline constexpr int kCount = 7, kEnable = 8, kReset = 9, kHwEnable = 10, kHwReset = 11, kDebounce = 12, kCdi = 13;
inline constexpr int kBaseSerialFirst = 14, kSlotSerialFirst = 24;  // SI.DATA .. SCFG.SET, ten rows each
inline constexpr int kSiData = 0, kSiNumBytes = 1, kSiParityErr = 2, kSoData = 3, kSoBytesSent = 4, kBaud = 5,
                     kDataBits = 6, kParity = 7, kStopBits = 8, kSerialSet = 9;  // offsets in a port's rows
inline constexpr int kBtnLedOn = 34, kBtnLedFlash = 35, kIndLedOn = 36, kIndLedFlash = 37, kLiteBarOn = 38,
                     kLiteBarFlash = 39, kBtnStatus = 40, kForceOr = 41, kForceAnd = 42, kForceEquals = 43,
                     kLedSep = 44, kBtnCfg = 45, kKDataReady = 46, kKData = 47, kLine = 48, kArrowMax = 49,
                     kArrowMin = 50;
inline constexpr int kFreqData = 51, kFreqPer = 52, kCountType = 53, kZPresetEn = 54, kLsPresetEn = 55,
                     kForcePreset = 56, kHoldCount = 57, kPreset = 58, kStsA = 59, kStsB = 60, kStsZ = 61, kStsLs = 62,
                     kTrigDo = 63, kTrigMin = 64, kTrigMax = 65, kTrigRangeEn = 66;
inline constexpr int kAo = 67, kAoRange = 68;
inline constexpr int kRowCount = 69;
}  // namespace rows

}  // namespace nx::optilogic
