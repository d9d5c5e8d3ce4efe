// The CX Ethernet driver's models with their limits (measuring and math channels, internal and
// external loops, digital points, internal switches, relay points), its address tables (the
// kinds, the channel items, the loop items with their value and PID items) and the request
// types the addresses are read by.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "drivers/yokogawa/common/recorder/address_tables.h"
#include "drivers/yokogawa/common/recorder/models.h"

namespace nx::yokogawa::yk_cx_eth {

inline constexpr int kModelCount = 10;
// Measuring channels and the highest math channel (math channels count from 31).
extern const std::array<recorder::RecorderModel, kModelCount> kModels;

// The families the system configuration names, by their number.
inline constexpr std::array<std::string_view, 2> kFamilyCodes{"CX1000", "CX2000"};

// What a model has besides its channels; -1: none of them.
struct CxLimits {
  int internalLoops = -1;
  int externalLoops = -1;
  int digital = -1;  // the highest DI and DO number
  int switches = -1;
  int relays = -1;
};
extern const std::array<CxLimits, kModelCount> kLimits;

// The request types: a command each (0 to 28), or answered from what the device said (29 on).
enum CxRequest : int {
  kSystemConfig = 0,
  kMeasured = 1,
  kAlarmSetpoints = 2,
  kProportional = 3,
  kIntegral = 4,
  kDerivative = 5,
  kLoopAlarmSetpoints = 6,
  kLoopSetpoints = 7,
  kLoopNumbers = 8,
  kLoopModes = 9,
  kCommData = 14,
  kDigital = 15,
  kUserLevel = 16,
  kHostName = 17,
  kSerialNumber = 18,
  kRampUp = 27,
  kRampDown = 28,
  kDateTime = 29,
  kLimitsRead = 30,
  kTagRead = 31,
  kCommandReply = 32,
  kWriteOnlyRead = 33,
  kScales = 34,
  kUnitRead = 35,
  kStatusRead = 36,
  kPrecisionRead = 37,
  kAddressRead = 38,
};

// The kinds, by their position in the kind table.
enum CxKind : int {
  kChannel = 0,
  kMathRange = 1,
  kLoop = 2,
  kExternalLoop = 3,
  kDate = 4,
  kDigitalIn = 18,
  kDigitalOut = 19,
  kRelayIn = 20,
  kRelayOut = 21,
  kSwitch = 22,
};

// The channel items, by their position.
enum CxChannelItem : int {
  kItemValue = 0,
  kItemPv = 1,
  kItemAlarm = 2,
  kItemAlarmLevel = 3,
  kItemSetpoint = 4,
  kItemScaleHi = 5,
  kItemHigh = 10,
  kItemLow = 11,
};

// What follows a loop item at the third level.
enum class LoopLevel : std::uint8_t {
  None,   // nothing
  Value,  // an optional value item ("Num" after "SP" only), or after "SP" a PID number
  Pid,    // a PID item, then an optional PID number
};

struct LoopItemRow {
  const WCHAR* name = nullptr;  // "" for the row of no item
  int defaultType = -1;
  int access = recorder::kReadOnly;
  int request = recorder::kNone;
  int writeCommand = recorder::kNone;
  LoopLevel level = LoopLevel::None;
};

// A value item or a PID item: its row, the record offset of its value and, where the item has
// one, its write command.
struct LevelItemRow {
  const WCHAR* name = nullptr;
  int defaultType = -1;
  int access = recorder::kReadOnly;
  int request = recorder::kNone;
  int offset = 0;
  int writeCommand = recorder::kNone;
};

enum CxLoopItem : int {
  kLoopValue = 0,
  kLoopPv = 1,
  kLoopOut = 2,
  kLoopSp = 3,
  kLoopPid = 4,
  kLoopRun = 5,
  kLoopRdr = 9,
};
// The value item "Num", which only "SP" takes; the PID item "Num".
inline constexpr int kValueNum = 4;
inline constexpr int kPidNum = 3;

extern const recorder::AddressTables kTables;
extern const std::span<const LoopItemRow> kLoopItems;
extern const std::span<const LevelItemRow> kValueItems;
extern const std::span<const LevelItemRow> kPidItems;

}  // namespace nx::yokogawa::yk_cx_eth
