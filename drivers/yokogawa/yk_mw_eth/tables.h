// The MW100 driver's model (one unit of up to 60 measuring and 300 math channels), its module
// table (the input and output modules a slot may hold and what the driver does with each) and
// its address tables, with the kinds of their rows by position and the block kinds that serve
// them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "drivers/yokogawa/common/recorder/address_tables.h"
#include "drivers/yokogawa/common/recorder/models.h"

namespace nx::yokogawa::yk_mw_eth {

// The model's measuring channels and math channels (also the communication-data items).
extern const std::array<recorder::RecorderModel, 1> kModels;
// The model code "_C" reports.
inline constexpr std::string_view kModelCode = "MW100";
inline constexpr int kMeasuringChannels = 60;
inline constexpr int kMathChannels = 300;

// Slots 0 to 5 of a unit, slot s holding channels s * 10 + 1 to s * 10 + 10.
inline constexpr int kSlots = 6;
inline constexpr int kChannelsPerSlot = 10;

// What the driver does with a module.
enum class ModuleKind : std::int8_t {
  None = -1,  // an empty slot, or a module the driver takes no action for
  UniversalInput = 0,
  DigitalOutput = 1,
  DigitalInput = 2,
  AnalogOutput = 3,
  PulseWidthOutput = 4,
};

struct ModuleRow {
  std::string_view model;
  ModuleKind kind = ModuleKind::None;
};
extern const std::array<ModuleRow, 13> kModules;
// The row of a module model as the unit reports it (exact match), or nothing.
std::optional<int> FindModule(std::string_view model);

// The prefix kinds, by their position in the prefix table.
enum MwPrefix : int {
  kCh = 0,
  kCha = 1,
  kDate = 2,
  kTime = 3,
  kModel = 4,
  kCd = 5,
  kMathControl = 6,
  kOperationCtrl = 7,
  kAlarmReset = 8,
  kClearError = 9,
  kReset = 10,
  kCommand = 11,
  kHostName = 12,
  kIp = 13,
  kSerialNumber = 14,
  kSetTime = 15,
};

// The suffix kinds of CH and CHA addresses, by their position in the suffix table.
enum MwSuffix : int {
  kValue = 0,
  kPv = 1,
  kAlarmSummary = 2,
  kAlarm = 3,
  kSetpoint = 4,
  kDi = 5,
  kDo = 6,
  kAoVolt = 7,
  kAoMa = 8,
  kPwm = 9,
  kScaleHi = 10,
  kScaleLo = 11,
  kUnit = 12,
  kTag = 13,
  kStatus = 14,
  kHigh = 15,
  kLow = 16,
  kPrecision = 17,
  kAlarmType = 18,
};

// The block kinds: the three read in blocks (measured data, output data, output states), the
// others answered from what the unit said or from the driver's own values.
enum MwBlock : int {
  kModelRead = 0,
  kMeasuredBlock = 1,
  kOutputBlock = 2,
  kAlarmSettings = 3,
  kOutputStates = 4,
  kCommData = 11,
  kHostNameRead = 13,
  kSerialRead = 14,
  kDateTime = 16,
  kLimits = 17,
  kTagRead = 18,
  kCommandReply = 19,
  kWriteOnly = 20,
  kScales = 21,
  kUnitRead = 22,
  kStatusRead = 23,
  kPrecisionRead = 24,
  kAddressRead = 25,
};

extern const recorder::AddressTables kTables;

}  // namespace nx::yokogawa::yk_mw_eth
