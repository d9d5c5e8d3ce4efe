// Tag addresses of the torque-tool driver: an optional prefix ("3:", which entry of the message
// store and of the subscriptions the tag uses), an item name of the tag table, and a number: a
// bit or a part after '.', or an element count in brackets for the one array tag. Blanks
// anywhere are dropped; names are case-sensitive.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/values/datatype.h"
#include "drivers/weather_host_tools/drv_torque_tcp/tag_table.h"

namespace nx::torque {

inline constexpr int kNoPrefix = -1;
inline constexpr int kMaxPrefix = 15;
inline constexpr int kNoNumber = -1;
inline constexpr std::size_t kMaxNameLength = 31;
inline constexpr int kMaxArrayCount = 999;

struct TorqueAddress {
  int prefix = kNoPrefix;
  std::u16string name;
  int number = kNoNumber;  // the bit, the part, the index or the element count
  bool array = false;
  std::size_t tag = 0;
  TagGroup group = TagGroup::Psn;
  bool readable = false;
  GroupKind kind = GroupKind::Polled;
};

// The address's parts (prefix, name, number, array form); false for a syntax error.
bool SplitTagAddress(std::u16string_view text, TorqueAddress& address);

// The check behind drv_IsAddressValid and drv_ParseTagAddress: a code of the framework's address
// check. The data type (DATATYPE_DEFAULT: the table's) and the access (-1: the table's) are
// rewritten as the address has them; `address` gets its table entry on success.
int CheckTagAddress(std::u16string_view text, int& dataType, int& access, TorqueAddress& address);

// "3:PSN_ID[5]", "LTR_TERR_STATUS.4": the form the server keeps.
std::u16string NormalAddress(const TorqueAddress& address);

// The entry of the message store an address reads: its prefix, none counting as 0.
inline std::size_t EntryOf(int prefix) { return prefix < 0 ? 0 : static_cast<std::size_t>(prefix); }

struct AddressHint {
  std::u16string text;
  DATATYPE dataType;
  bool writable;
};

// The model's address hints, in table order.
std::vector<AddressHint> AddressHints();

}  // namespace nx::torque
