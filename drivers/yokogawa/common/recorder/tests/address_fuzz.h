// The address check of a recorder driver on untrusted text: the first byte chooses the model
// (or none), the second the data type asked for, the third the access; the rest is the text as
// UTF-16 code units. A valid address's canonical text checks as itself, and its place in the
// scan tag stays inside its block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "drivers/kit/blocks/block_placement.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/yokogawa/common/recorder/addresses.h"
#include "drivers/yokogawa/common/recorder/tag_fields.h"

namespace nx::yokogawa::recorder::test {

// What the input asks: the model (-1 none) of `models` models, the type, the access, the text.
struct FuzzedAddress {
  int model = -1;
  int type = 0;
  int access = 0;
  std::u16string text;
};
inline std::optional<FuzzedAddress> ReadFuzzedAddress(const std::uint8_t* data, std::size_t size, std::size_t models) {
  if (size < 3) return std::nullopt;
  FuzzedAddress asked{.model = static_cast<int>(data[0] % (models + 1)) - 1,
                      .type = static_cast<int>(data[1] % 34) - 1,
                      .access = static_cast<int>(data[2] % 3) - 1,
                      .text = {}};
  for (std::size_t i = 3; i + 1 < size; i += 2) asked.text.push_back(static_cast<char16_t>(data[i] | data[i + 1] << 8));
  return asked;
}

inline int FuzzAddress(const std::uint8_t* data, std::size_t size, const AddressTables& tables,
                       std::span<const RecorderModel> models) {
  const std::optional<FuzzedAddress> asked = ReadFuzzedAddress(data, size, models.size());
  if (!asked) return 0;
  const int model = asked->model;
  const int requestedType = asked->type;
  const int requestedAccess = asked->access;
  const std::u16string& text = asked->text;
  int type = requestedType;
  int access = requestedAccess;
  RecorderAddress address;
  if (CheckRecorderAddress(tables, models, model, text, type, access, address) != kAddressValid) return 0;
  const std::u16string canonical = CanonicalText(tables, address);
  int againType = requestedType;
  int againAccess = requestedAccess;
  RecorderAddress again;
  if (CheckRecorderAddress(tables, models, model, canonical, againType, againAccess, again) != kAddressValid ||
      CanonicalText(tables, again) != canonical || againType != type || againAccess != access) {
    __builtin_trap();
  }
  CScanTag record;
  PlaceRecorderTag(record, tables, address, static_cast<int>(data[0]) * 4);
  if (record.flags.blockable &&
      (record.offset < 0 || record.offset + record.dataSize > kChannelsPerBlock * tables.setpointRecordBytes)) {
    __builtin_trap();
  }
  return 0;
}

}  // namespace nx::yokogawa::recorder::test
