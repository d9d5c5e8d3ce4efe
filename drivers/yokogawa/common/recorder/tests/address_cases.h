// A table of address cases of a recorder driver: the model, the text with the data type and
// access asked for, the check code, and for a valid address its canonical text, data type,
// access, block kind, write command, position and mask; and the place of an address checked
// on a model, for the block tests.
#pragma once

#include <gtest/gtest.h>

#include <span>
#include <string_view>

#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/yokogawa/common/recorder/addresses.h"
#include "drivers/yokogawa/common/recorder/tag_fields.h"
#include "drivers/yokogawa/common/recorder/tests/narrow.h"

namespace nx::yokogawa::recorder::test {

inline constexpr int kAnyType = DATATYPE_DEFAULT;
inline constexpr int kAnyAccess = kAccessDriverChooses;

struct AddressCase {
  int model;
  std::u16string_view text;
  int type;
  int access;
  int code;
  std::u16string_view canonical = u"";
  int typeOut = -1;
  int accessOut = 0;
  int blockKind = -1;
  int writeCommand = -1;
  int position = 0;
  int mask = -1;
};

inline void ExpectAddressCases(const AddressTables& tables, std::span<const RecorderModel> models,
                               std::span<const AddressCase> cases) {
  for (const AddressCase& c : cases) {
    int type = c.type;
    int access = c.access;
    RecorderAddress address;
    const int code = CheckRecorderAddress(tables, models, c.model, c.text, type, access, address);
    ASSERT_EQ(code, c.code) << Narrow(c.text);
    if (code != kAddressValid) continue;
    EXPECT_EQ(CanonicalText(tables, address), c.canonical) << Narrow(c.text);
    EXPECT_EQ(type, c.typeOut) << Narrow(c.text);
    EXPECT_EQ(access, c.accessOut) << Narrow(c.text);
    EXPECT_EQ(address.blockKind, c.blockKind) << Narrow(c.text);
    EXPECT_EQ(address.writeCommand, c.writeCommand) << Narrow(c.text);
    EXPECT_EQ(address.position, c.position) << Narrow(c.text);
    EXPECT_EQ(address.mask, c.mask) << Narrow(c.text);
  }
}

// The scan tag of a valid address of the model placed for the device.
inline CScanTag PlacedTag(const AddressTables& tables, std::span<const RecorderModel> models, int model,
                          std::u16string_view text, int device) {
  int type = kAnyType;
  int access = kAnyAccess;
  RecorderAddress address;
  EXPECT_EQ(CheckRecorderAddress(tables, models, model, text, type, access, address), kAddressValid) << Narrow(text);
  CScanTag record;
  PlaceRecorderTag(record, tables, address, device);
  return record;
}

// The key of a channel record's block: ((device * 16 + prefix) * 16 + suffix) * 1024.
constexpr DWORD ChannelBlockKey(DWORD device, DWORD prefixKind, DWORD suffixKind) {
  return ((device << 4 | prefixKind) << 4 | suffixKind) << 10;
}

}  // namespace nx::yokogawa::recorder::test
