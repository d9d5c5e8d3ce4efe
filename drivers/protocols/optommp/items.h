// The items of an Opto22 I/O unit's memory map that tags name: their names, value types,
// access, point and module ranges, and whether an item is read as an array or cleared by its
// read. An item's code is its index in the table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace nx::protocols::optommp {

enum class ItemType : std::uint8_t { Boolean, Long, Float, String };

enum class ItemAccess : std::uint8_t { ReadOnly = 1, WriteOnly = 2, ReadWrite = 3 };

struct MmioItem {
  std::string_view name;
  ItemType type = ItemType::Boolean;
  ItemAccess access = ItemAccess::ReadWrite;
  bool arrays = false;     // a point range may be read as one array
  bool readClear = false;  // reading the item clears it in the unit
  std::uint16_t lowestPoint = 0;
  std::uint16_t highestPoint = 0;
  std::uint8_t highestModule = 0;  // 15 for the high-density items, else 0
  bool moduleOnly = false;         // the bank items: a module and no point
};

inline constexpr std::size_t kItemCount = 96;

// Item codes the memory map and the tags single out.
namespace code {
inline constexpr int kState = 0;
inline constexpr int kActiveCounter = 3;
inline constexpr int kCounterData = 4;
inline constexpr int kEu = 5;
inline constexpr int kAlarmHiState = 14;
inline constexpr int kAlarmHiEnable = 15;
inline constexpr int kAlarmLoState = 18;
inline constexpr int kAlarmLoEnable = 19;
inline constexpr int kModuleType = 22;
inline constexpr int kSpBit = 29;
inline constexpr int kSpInteger = 30;
inline constexpr int kSpFloat = 31;
inline constexpr int kSpString = 32;
inline constexpr int kSpIntegerExt = 33;
inline constexpr int kSpFloatExt = 34;
inline constexpr int kPidFirst = 35;
inline constexpr int kPidLast = 70;
inline constexpr int kHddState = 71;
inline constexpr int kHddCounter = 76;
inline constexpr int kHddCounterReadClear = 77;
inline constexpr int kHddBankState = 78;
inline constexpr int kHddBankLast = 82;
inline constexpr int kEu4096 = 83;
inline constexpr int kModuleType4096 = 89;
inline constexpr int kLast = 95;
}  // namespace code

const MmioItem& ItemAt(int itemCode);
// The code of the item of that name (upper case), or nothing.
std::optional<int> FindItem(std::string_view upperName);

// An alarm state or enable: a Boolean held in a 32-bit word of its own.
bool IsAlarmFlag(int itemCode);

}  // namespace nx::protocols::optommp
