// What a CX recorder said of itself, kept by its link for the connection: the family and the
// math option, the log-in level, host name and serial number, the range-source switch, the
// first and last numbers of the measuring and math channels and of the internal and external
// loops, each channel's record (its number once a reply named it, tag, unit, status, decimals,
// spans and communication datum), each loop's record (tag, the tags, units, statuses and decimals
// of its PV, SP and OUT, its range), the loops' current SP and PID numbers and alarm switches,
// and the digital status. Every number a reply gives is checked before it names a record.
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>

namespace nx::yokogawa::yk_cx_eth {

inline constexpr int kHighestCxChannel = 60;
inline constexpr int kInternalLoopSlots = 6;
inline constexpr int kExternalLoopSlots = 16;
inline constexpr double kInfinity = std::numeric_limits<double>::infinity();

// The first and last number of a group, -1 while unknown.
struct NumberRange {
  int first = -1;
  int last = -1;
  bool Known() const { return first >= 0 && last >= 0; }
  void Take(int number);
};

struct ChannelRecord {
  int number = -1;  // the channel's once a reply named it
  std::string tag;
  std::string unit;
  std::string status;
  int decimals = 0;
  double spanLow = kInfinity;
  double spanHigh = kInfinity;
  float commData = 0;  // in the record of channel datum + 30
};

// A loop's PV, SP or OUT.
enum LoopValue : int { kPv = 0, kSp = 1, kOut = 2 };

struct LoopItemRecord {
  std::string tag;
  std::string unit;
  std::string status;
  int decimals = 0;
};

struct LoopRecord {
  int number = -1;
  std::string tag;
  std::array<LoopItemRecord, 3> items{};
  double rangeLow = kInfinity;
  double rangeHigh = kInfinity;
  int spNumber = -1;  // the current SP and PID numbers, internal loops only; -1 unknown
  int pidNumber = -1;
  std::array<bool, 4> alarmOn{};
};

struct DigitalStatus {
  std::array<std::uint8_t, 3> inputs{};  // DI of the main unit and the two extension units
  std::array<std::uint8_t, 3> outputs{};
  std::uint16_t relayInputs = 0;
  std::uint16_t relayOutputs = 0;
  std::uint64_t switches = 0;
  std::uint8_t units = 0;  // bit 0 main unit, 1 and 2 the extension units, 4 the relay module
};

struct DeviceData {
  int family = -1;  // 0 CX1000, 1 CX2000
  bool mathOption = false;
  int userLevel = -1;  // 0 user, 1 administrator
  std::string hostName;
  bool hostNameKnown = false;
  std::string serialNumber;
  bool serialKnown = false;
  bool rangeSource = false;
  NumberRange measuring, math, internal, external;
  std::array<ChannelRecord, kHighestCxChannel + 1> channels{};
  std::array<LoopRecord, kInternalLoopSlots + 1> loops{};
  std::array<LoopRecord, kExternalLoopSlots + 1> externalLoops{};
  DigitalStatus digital;

  // The record of a channel or loop number, none where the number is out of range.
  const ChannelRecord* Channel(int number) const;
  const LoopRecord* Loop(int number, bool external) const;
  ChannelRecord* Channel(int number) { return const_cast<ChannelRecord*>(std::as_const(*this).Channel(number)); }
  LoopRecord* Loop(int number, bool external) {
    return const_cast<LoopRecord*>(std::as_const(*this).Loop(number, external));
  }
};

}  // namespace nx::yokogawa::yk_cx_eth
