// The CX recorder's replies read into what the link keeps of the device (device_data.h) or into
// a read block's records: the channel information ("FE1"), tags ("ST?"), ranges ("SR?"), the
// log-in level ("FU0"), host name ("YN?"), serial number ("*I"), a communication datum ("CM"),
// a loop's SP and PID numbers ("FP"), channel alarm set points ("SA?"), ramp rates ("HH?",
// "HL?"), the binary measured data ("FD1") and digital status ("FN"). A listing's lines end
// with CR LF, lines of "EA" are passed over and an "EN" line ends the data; each reader says
// false for a line it does not know (the transaction then fails without message). A number a
// reply gives names a record only when it lies inside the records there are.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "drivers/protocols/yokogawa/binary_data.h"
#include "drivers/yokogawa/yk_cx_eth/device_data.h"

namespace nx::yokogawa::yk_cx_eth {

// The bytes of the block records (tag_fields.cpp places tags in them).
inline constexpr std::size_t kMeasuredRecord = 14;
inline constexpr std::size_t kSetpointRecord = 34;
inline constexpr std::size_t kRampRecord = 4;
inline constexpr std::size_t kLoopNumbersRecord = 6;
inline constexpr std::size_t kPidRecord = 92;
inline constexpr std::size_t kLoopAlarmRecord = 308;
inline constexpr std::size_t kLoopSetpointRecord = 74;
inline constexpr std::size_t kLoopModesRecord = 8;
// The header of a binary reply ("EB", two bytes, the count of the data).
inline constexpr std::size_t kBinaryHeader = 6;

bool ReadChannelInfo(std::string_view reply, DeviceData& data);
bool ReadTags(std::string_view reply, DeviceData& data);
bool ReadRanges(std::string_view reply, DeviceData& data);
bool ReadUserLevel(std::string_view reply, DeviceData& data);
bool ReadHostName(std::string_view reply, DeviceData& data);
bool ReadSerialNumber(std::string_view reply, DeviceData& data);
// The datum `number` asked for.
bool ReadCommData(std::string_view reply, int number, DeviceData& data);
// The loop's current SP and PID numbers, and its record of the block (loop, SP, PID).
bool ReadLoopNumbers(std::string_view reply, int loop, DeviceData& data, std::span<std::uint8_t> record);

bool ReadMathRanges(std::string_view reply, DeviceData& data);
// The ranges of the internal loops ("CR?", "MT?" where the range source is switched on) and of
// the external loops ("GH?": loops past the last one reported read as unbounded).
bool ReadInternalRanges(std::string_view reply, DeviceData& data);
bool ReadLoopRanges(std::string_view reply, DeviceData& data);
bool ReadExternalRanges(std::string_view reply, DeviceData& data);
bool ReadAlarmSwitches(std::string_view reply, DeviceData& data);
bool ReadInternalLoopTags(std::string_view reply, DeviceData& data);
bool ReadExternalLoopTags(std::string_view reply, DeviceData& data);
bool ReadRangeSource(std::string_view reply, DeviceData& data);

// The records of the channels `first` to `last` (the block's), each the channel and its four
// set points; a channel outside them is not stored.
bool ReadChannelSetpoints(std::string_view reply, int first, int last, const DeviceData& data,
                          std::span<std::uint8_t> block);
// The records of the loops `first` to `last` of the block: P ("HP", in tenths), I or D values,
// loop alarm set points ("AV", +infinity for an alarm switched off) and set points ("GO"), by
// PID number, the current PID number's copied to the record's current slot.
enum class LoopParameter : std::uint8_t { Proportional, Integral, Derivative };
bool ReadPidParameters(std::string_view reply, LoopParameter parameter, int first, int last, const DeviceData& data,
                       std::span<std::uint8_t> block);
bool ReadLoopAlarmSetpoints(std::string_view reply, int first, int last, const DeviceData& data,
                            std::span<std::uint8_t> block);
bool ReadLoopSetpoints(std::string_view reply, int first, int last, const DeviceData& data,
                       std::span<std::uint8_t> block);
// A loop's run, remote and mode states ("FM"); a line without them makes its PID number unknown.
bool ReadLoopModes(std::string_view reply, int loop, DeviceData& data, std::span<std::uint8_t> record);

// The six loops' ramp records: the loop, 1 when on, the rate in tenths; off as all 255.
bool ReadRampRates(std::string_view reply, std::span<std::uint8_t> block);
// A ramp record's rate: tenths, -infinity when off.
double RampRateOf(std::span<const std::uint8_t> record);

// The measured data from the data number `first` on, records of the data numbers of the block
// (`block` holds them from `first`); the date and time of the data. Nothing for a reply cut
// short or one that names a data number below `first`.
std::optional<DataTime> ReadMeasuredData(std::span<const std::uint8_t> reply, int first, DataHandling handling,
                                         const DeviceData& data, std::span<std::uint8_t> block);
// The digital status, laid out by the family; false for a reply cut short.
bool ReadDigitalStatus(std::span<const std::uint8_t> reply, DeviceData& data);
// A digital point's state: DI and DO n as point n mod 100 of unit n / 100, RI, RO and SW by
// their number; nothing for a point there is none of.
std::optional<bool> PointOf(const DigitalStatus& status, int kind, int number);

}  // namespace nx::yokogawa::yk_cx_eth
