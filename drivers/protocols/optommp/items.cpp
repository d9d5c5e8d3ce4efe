/*
 * Holds the fixed table of items and finds them by code or by name. FindItem turns a tag's name
 * into its index, and that index is the code which ItemAt, IsAlarmFlag and the memory map's
 * PlaceOf take. The small builders each fill in the ranges and flags of one family, so a row gives
 * little more than its name, type and access. The table is constant, so lookups need no set-up and
 * share no changing state.
 */
#include "drivers/protocols/optommp/items.h"

#include <array>

namespace nx::protocols::optommp {
namespace {

using enum ItemType;
// A row's access also steers addressing: PlaceOf gives PID, alarm and module or point
// configuration items a write address unless they are read-only.
constexpr ItemAccess RO = ItemAccess::ReadOnly;
constexpr ItemAccess WO = ItemAccess::WriteOnly;
constexpr ItemAccess RW = ItemAccess::ReadWrite;

// Points 0 to 63 with no module. Fields left out keep the defaults of MmioItem, so the lowest
// point and highest module are 0. The two trailing flags are easily swapped: the first allows
// array reads, the second marks a read that clears.
constexpr MmioItem Point(std::string_view name, ItemType type, ItemAccess access, bool arrays = false,
                         bool readClear = false) {
  return {.name = name, .type = type, .access = access, .arrays = arrays, .readClear = readClear, .highestPoint = 63};
}
// The point of a PID item is its loop number, 0 to 127, and no PID item is read as an array.
constexpr MmioItem Pid(std::string_view name, ItemType type, ItemAccess access) {
  return {.name = name, .type = type, .access = access, .highestPoint = 127};
}
// These take both numbers: a point from 0 to 31 on a module from 0 to 15.
constexpr MmioItem Hdd(std::string_view name, ItemType type, ItemAccess access, bool readClear = false) {
  return {
      .name = name, .type = type, .access = access, .readClear = readClear, .highestPoint = 31, .highestModule = 15};
}
// A bank covers a module's points in one value, so the point range stays at 0 to 0 and only the
// module selects the address.
constexpr MmioItem Bank(std::string_view name, ItemAccess access) {
  return {.name = name, .type = Long, .access = access, .highestModule = 15, .moduleOnly = true};
}
constexpr MmioItem Wide(std::string_view name, ItemType type, ItemAccess access, bool readClear = false) {
  return {.name = name, .type = type, .access = access, .readClear = readClear, .highestPoint = 4095};
}
// The low bound matters for the extended items, which start at 1024 where the plain ones stop at
// 1023. PlaceOf subtracts 1024 from their point in unsigned arithmetic, so a smaller point would
// wrap to a huge index.
constexpr MmioItem Scratch(std::string_view name, ItemType type, std::uint16_t low, std::uint16_t high, bool arrays) {
  return {.name = name, .type = type, .access = RW, .arrays = arrays, .lowestPoint = low, .highestPoint = high};
}

// A row's position is its code, so the order must agree with the constants in namespace code, the
// case numbers in PlaceOf and the rows of kPidFields. PID_STATUS, for instance, is 11 rows after
// PID_CV_IN, so its code is 35 + 11 = 46. Inserting a row shifts every code behind it. A surplus
// row fails to compile, but a lacking one leaves an empty item at the end without an error.
constexpr std::array<MmioItem, kItemCount> kItems{{
    Point("STATE", Boolean, RW),
    Point("ONLATCH", Boolean, RO),
    Point("OFFLATCH", Boolean, RO),
    Point("ACTIVECOUNTER", Boolean, RW),
    Point("COUNTERDATA", Long, RO, true),
    Point("EU", Float, RW, true),
    Point("COUNTS", Float, RW, true),
    Point("MIN", Float, RO, true),
    Point("MAX", Float, RO, true),
    Point("ONLATCH_READCLEAR", Boolean, RO, true, true),
    Point("OFFLATCH_READCLEAR", Boolean, RO, true, true),
    Point("COUNTERDATA_READCLEAR", Long, RO, true, true),
    Point("MIN_READCLEAR", Float, RO, true, true),
    Point("MAX_READCLEAR", Float, RO, true, true),
    Point("ALARM_HI_STATE", Boolean, RO),
    Point("ALARM_HI_ENABLE", Boolean, RW),
    Point("ALARM_HI_SETPOINT", Float, RW),
    Point("ALARM_HI_DEADBAND", Float, RW),
    Point("ALARM_LO_STATE", Boolean, RO),
    Point("ALARM_LO_ENABLE", Boolean, RW),
    Point("ALARM_LO_SETPOINT", Float, RW),
    Point("ALARM_LO_DEADBAND", Float, RW),
    Point("MODULETYPE", Long, RO),
    Point("POINTTYPE", Long, RW),
    Point("FEATURE", Long, RW),
    Point("OFFSET", Float, RW),
    Point("GAIN", Float, RW),
    Point("HISCALE", Float, RW),
    Point("LOSCALE", Float, RW),
    Scratch("SP_BIT", Boolean, 0, 63, true),
    Scratch("SP_INTEGER", Long, 0, 1023, true),
    Scratch("SP_FLOAT", Float, 0, 1023, true),
    Scratch("SP_STRING", String, 0, 63, false),
    Scratch("SP_INTEGER_EXT", Long, 1024, 10239, true),
    Scratch("SP_FLOAT_EXT", Float, 1024, 10239, true),
    Pid("PID_CV_IN", Float, RO),
    Pid("PID_CV_SP", Float, RO),
    Pid("PID_CV_OUT", Float, RW),
    Pid("PID_CV_FF", Float, RW),
    Pid("PID_CV_ERROR", Float, RO),
    Pid("PID_CV_P", Float, RO),
    Pid("PID_CV_I", Float, RO),
    Pid("PID_CV_D", Float, RO),
    Pid("PID_CV_INTEGRAL", Float, RO),
    Pid("PID_LSV_IN", Float, RW),
    Pid("PID_LSV_SP", Float, RW),
    Pid("PID_STATUS", Long, RW),
    Pid("PID_STATUS_ON", Long, RW),
    Pid("PID_STATUS_OFF", Long, RW),
    Pid("PID_TUNE_P", Float, RW),
    Pid("PID_TUNE_I", Float, RW),
    Pid("PID_TUNE_D", Float, RW),
    Pid("PID_TUNE_FF", Float, RW),
    Pid("PID_CFG_MAX_OUT", Float, RW),
    Pid("PID_CFG_MIN_OUT", Float, RW),
    Pid("PID_CFG_SCAN_TIME", Float, RW),
    Pid("PID_CFG_LOW_RANGE", Float, RW),
    Pid("PID_CFG_HI_RANGE", Float, RW),
    Pid("PID_CFG_ALG", Long, RW),
    Pid("PID_CFG_MAN_MODE", Long, RW),
    Pid("PID_CFG_FLAGS", Long, RW),
    Pid("PID_CFG_FLAGS_ON", Long, RW),
    Pid("PID_CFG_FLAGS_OFF", Long, RW),
    Pid("PID_CFG_MM_IN", Long, RW),
    Pid("PID_CFG_MM_SP", Long, RW),
    Pid("PID_CFG_MM_OUT", Long, RW),
    Pid("PID_SCALE_IN_LOW", Float, RW),
    Pid("PID_SCALE_IN_HI", Float, RW),
    Pid("PID_SCALE_OUT_LOW", Float, RW),
    Pid("PID_SCALE_OUT_HI", Float, RW),
    Pid("PID_SCAN_COUNTER", Long, RW),
    Hdd("HDD_STATE", Boolean, RW),
    Hdd("HDD_ONLATCH", Boolean, RO),
    Hdd("HDD_OFFLATCH", Boolean, RO),
    Hdd("HDD_ONLATCH_CLEAR", Boolean, WO),
    Hdd("HDD_OFFLATCH_CLEAR", Boolean, WO),
    Hdd("HDD_COUNTER", Long, RO),
    Hdd("HDD_COUNTER_READCLEAR", Long, RO, true),
    Bank("HDD_BANK_STATE", RW),
    Bank("HDD_BANK_ONLATCH", RO),
    Bank("HDD_BANK_OFFLATCH", RO),
    Bank("HDD_BANK_ONLATCH_CLEAR", WO),
    Bank("HDD_BANK_OFFLATCH_CLEAR", WO),
    Wide("EU_4096", Float, RW),
    Wide("COUNTS_4096", Float, RW),
    Wide("MIN_4096", Float, RO),
    Wide("MAX_4096", Float, RO),
    Wide("MIN_READCLEAR_4096", Float, RO, true),
    Wide("MAX_READCLEAR_4096", Float, RO, true),
    Wide("MODULETYPE_4096", Long, RO),
    Wide("POINTTYPE_4096", Long, RW),
    Wide("FEATURE_4096", Long, RW),
    Wide("OFFSET_4096", Float, RW),
    Wide("GAIN_4096", Float, RW),
    Wide("HISCALE_4096", Float, RW),
    Wide("LOSCALE_4096", Float, RW),
}};

}  // namespace

// A code outside the table throws std::out_of_range. That includes negative codes, which become
// very large when converted to an unsigned index. The reference stays valid for the whole run, as
// the table is static.
const MmioItem& ItemAt(int itemCode) { return kItems.at(static_cast<std::size_t>(itemCode)); }

// Compares whole names exactly, so "MIN" gives 7 and never matches "MIN_4096", and a lower-case
// name finds nothing.
std::optional<int> FindItem(std::string_view upperName) {
  for (std::size_t i = 0; i < kItems.size(); ++i) {
    if (kItems[i].name == upperName) return static_cast<int>(i);
  }
  return std::nullopt;
}

// The codes are 14, 15, 18 and 19. They are tested one by one because 16 and 17, between them, are
// the Float setpoint and deadband.
bool IsAlarmFlag(int itemCode) {
  return itemCode == code::kAlarmHiState || itemCode == code::kAlarmHiEnable || itemCode == code::kAlarmLoState ||
         itemCode == code::kAlarmLoEnable;
}

}  // namespace nx::protocols::optommp
