// A tag's value cut out of the stored data of its message and converted to its data type:
// text with trailing blanks removed, numbers of decimal digits (Float in hundredths), a bit
// of the number for Booleans, the parameter set IDs as an array, and the new-data flags.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "common/values/datatype.h"
#include "drivers/weather_host_tools/drv_torque_tcp/message_store.h"

namespace nx::torque {

// The result codes of a read from the store.
enum class StoreRead : std::uint8_t {
  Value = 0,
  DeviceInError = 1,
  ArrayNotNumeric = 2,
  NoData = 4,
  NotNumeric = 5,
};

using StoredValue = std::variant<std::string, bool, std::uint64_t, float, std::vector<std::uint16_t>>;

struct TagRead {
  StoreRead result = StoreRead::NoData;
  StoredValue value;
};

// What a read needs of a tag.
struct StoredTag {
  std::size_t tag = 0;
  int prefix = -1;
  int number = -1;  // the bit, part or index; the element count of an array
  bool array = false;
  DATATYPE dataType = DATATYPE_DEFAULT;  // the element type for an array
};

// Whether the tag is one of the seven _NEWDATA tags.
bool IsNewDataTag(std::size_t tag);

TagRead ReadStoredValue(const MessageStore& store, const StoredTag& tag);

}  // namespace nx::torque
