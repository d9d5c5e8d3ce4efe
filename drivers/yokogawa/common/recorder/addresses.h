// Recorder tag addresses checked against a driver's tables and the device's model: the check
// codes of drv_IsAddressValid (syntax, data type, read-only, out of range), the data type and
// access the address takes, what it names (prefix, suffix and sub-suffix kinds, channel or item
// number, level, group), its block kind and write command, and where its value sits (block
// number, byte offset of the channel's record, position in the record, bit mask); and the
// canonical text a valid address is written back as.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "drivers/yokogawa/common/recorder/address_tables.h"
#include "drivers/yokogawa/common/recorder/models.h"

namespace nx::yokogawa::recorder {

struct RecorderAddress {
  int model = -1;
  int prefixKind = -1;
  int suffixKind = -1;  // -1: the prefix takes no suffix
  int subKind = -1;
  int number = -1;        // the channel, item or message number; of a "BJ" address its channel
  int suffixNumber = -1;  // the alarm level
  int group = -1;         // of a "BJ" address
  int blockKind = kNone;
  int writeCommand = kNone;
  int blockNumber = 0;
  int byteOffset = 0;  // of the channel's record in its block
  int position = 0;    // of the value in the record
  int mask = -1;       // -1: none
  int dataType = -1;
  int access = 0;
};

// Whether a row's name is the one written (case ignored).
bool SameName(std::u16string_view written, const WCHAR* row);
// The position of the row of that name in a table, or nothing.
template <class Row>
std::optional<int> FindRow(std::span<const Row> rows, std::u16string_view name) {
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (SameName(name, rows[i].name)) return static_cast<int>(i);
  }
  return std::nullopt;
}

// The address of the device's model (-1: a model the driver does not have, whose channels,
// items and messages are all out of range): a check code of driver_hooks.h, the data type and
// access in and out, `address` filled when valid.
int CheckRecorderAddress(const AddressTables& tables, std::span<const RecorderModel> models, int model,
                         std::u16string_view text, int& dataType, int& access, RecorderAddress& address);

// The type an address asks for (`requested`, an array's element type, Default the row's) where
// the row's default type takes it, else -1.
int RequestedType(const AddressTables& tables, int requested, int defaultType, bool channelRow);
// The access asked for (driver_hooks.h; "the driver chooses" becomes the row's) where the row
// allows it: false for a write to a read-only row.
bool AccessFits(int rowAccess, int& access);

// The text a valid address is kept as: the tables' names, numbers zero-padded to two digits.
std::u16string CanonicalText(const AddressTables& tables, const RecorderAddress& address);

}  // namespace nx::yokogawa::recorder
