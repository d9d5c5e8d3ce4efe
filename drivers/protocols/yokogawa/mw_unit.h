// What an MW100 data acquisition unit says of itself, read from its replies: the model and the
// math option ("_C"), the host name ("YD?"), the serial number ("*I"), the modules of its six
// slots ("CF 0"), each channel's status, unit and decimal places ("FE1"), tag ("ST?"), range
// ("SR?", "SO?"), output type ("AO?") and alarms ("SA?"), the output states ("VF 0") and the
// 32-bit binary data ("FD1", "FO1") with its date and time. Every channel number a reply names
// is checked against the channels of its kind (measuring 1 to 60, math 1 to 300); a bad line
// fails the reply. Pure code.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "drivers/protocols/yokogawa/binary_data.h"
#include "drivers/protocols/yokogawa/recorder_configuration.h"

namespace nx::yokogawa::mw {

inline constexpr int kMeasuringChannels = 60;
inline constexpr int kMathChannels = 300;
inline constexpr int kSlots = 6;
inline constexpr int kChannelsPerSlot = 10;
// A date or time field not known yet.
inline constexpr std::uint8_t kUnknownTime = 255;
// A math channel's number in the binary data is 100 more than its own.
inline constexpr int kMathRecordOffset = 100;

struct MwChannel {
  int number = kNoChannel;  // configured where it equals its own number
  bool skipped = false;
  std::string tag;     // at most 16 characters
  std::string unit;    // at most 6
  std::string status;  // one character
  int places = 0;      // decimal places
  double lowScale = 0;
  double highScale = 0;
  double rawLow = 0;  // the range's integers, for a scaled input
  double rawHigh = 0;
  std::array<int, 4> alarmTypes{};
  std::array<std::string, 4> alarmTexts;
  std::array<double, 4> setpoints{};
  std::array<std::uint8_t, 2> alarmBytes{};
  double value = 0;
  int outputState = -1;  // "VF 0": 1 on, 0 off, -1 unknown
  bool analogOutput = false;
  bool pulseWidth = false;
  double commData = 0;  // a math channel's communication data last written
};

struct MwSlot {
  int module = -1;  // the row of the driver's module table, -1 none
  int kind = -1;    // what the driver does with it, -1 nothing
};

// The module kinds the unit's flags follow.
enum MwModuleKind : int { kDigitalOutputModule = 1, kDigitalInputModule = 2, kAnalogOutputModule = 3, kPwmModule = 4 };

struct MwUnit {
  int modelIndex = -1;
  bool mathOption = false;
  std::array<MwSlot, kSlots> slots{};
  bool outputModule = false;  // an AO or PWM module
  bool digitalOutputModule = false;
  bool digitalInputModule = false;
  std::string hostName;
  bool hostNameKnown = false;
  std::string serialNumber;
  bool serialKnown = false;
  ChannelLimits measuring, math;
  std::array<MwChannel, kMeasuringChannels + 1> channels{};
  std::array<MwChannel, kMathChannels + 1> mathChannels{};
  DataTime time{kUnknownTime, kUnknownTime, kUnknownTime, kUnknownTime, kUnknownTime, kUnknownTime};
  std::string commandReply;
  bool loaded = false;

  // The record of a channel of the kind, or nothing past its channels.
  MwChannel* Channel(bool mathChannel, int number);
  const MwChannel* Channel(bool mathChannel, int number) const;
  // A channel the unit reported and does not skip.
  const MwChannel* Configured(bool mathChannel, int number) const;
  // Forgets what the unit said but the last command reply.
  void Clear();
};

// The module models of the slots as "CF 0" lists them (empty where a slot is not listed).
using SlotModels = std::array<std::string, kSlots>;
bool ParseModules(std::string_view reply, SlotModels& models);
// The slots' modules and the unit's module flags, by the driver's table: `kindOf` gives the row
// and kind of a model, or nothing.
template <typename KindOf>
void TakeModules(const SlotModels& models, KindOf kindOf, MwUnit& unit) {
  unit.outputModule = unit.digitalOutputModule = unit.digitalInputModule = false;
  for (std::size_t slot = 0; slot < models.size(); ++slot) {
    const std::optional<MwSlot> found = models[slot].empty() ? std::nullopt : kindOf(models[slot]);
    unit.slots[slot] = found.value_or(MwSlot{});
    const int kind = unit.slots[slot].kind;
    unit.outputModule |= kind == kAnalogOutputModule || kind == kPwmModule;
    unit.digitalOutputModule |= kind == kDigitalOutputModule;
    unit.digitalInputModule |= kind == kDigitalInputModule;
  }
}

bool ParseSystemConfiguration(std::string_view reply, std::span<const std::string_view> modelCodes, MwUnit& unit);
bool ParseHostName(std::string_view reply, MwUnit& unit);
bool ParseSerialNumber(std::string_view reply, MwUnit& unit);
bool ParseOutputStates(std::string_view reply, MwUnit& unit);
bool ParseChannelSettings(std::string_view reply, MwUnit& unit);
bool ParseTags(std::string_view reply, MwUnit& unit);
bool ParseRanges(std::string_view reply, MwUnit& unit);
bool ParseMathRanges(std::string_view reply, MwUnit& unit);
bool ParseOutputTypes(std::string_view reply, MwUnit& unit);
bool ParseAlarms(std::string_view reply, MwUnit& unit);

// The binary data of "FD1" (`measured`: measuring and math channels with their alarm bytes) or
// "FO1" (the output channels), the whole reply with its header: the values and the data's date
// and time into the unit. False where the length does not fit the records or the reply.
bool DecodeData(std::span<const std::uint8_t> reply, bool measured, DataHandling handling, MwUnit& unit);

}  // namespace nx::yokogawa::mw
