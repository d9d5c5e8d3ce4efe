// What a recorder says of itself, read from its configuration replies: the model code and the
// math option ("_C"), the log-in level ("FU0"), host name, serial number and the "QA" option,
// each channel's tag name ("ST?"), status, unit and decimal places ("FE1"), the ranges of the
// measuring, math and expandable-input channels ("SR?", "SO?", "ER?") with their log scale,
// the communication data ("CM") and the alarm setpoints ("SA?"). Every channel or slot number
// a reply names is checked against the table it indexes; a bad line fails the reply. Pure code.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "drivers/protocols/yokogawa/binary_data.h"

namespace nx::yokogawa {

inline constexpr int kHighestChannel = 440;
inline constexpr int kCommDataSlots = 161;
inline constexpr int kNoChannel = -1;

// The model codes of the DX recorders as "_C" reports them.
enum ModelCode : int { kCodeDx100, kCodeDx200, kCodeMv100, kCodeMv200, kCodeDx1000, kCodeDx2000 };

struct ChannelRecord {
  int number = kNoChannel;  // the record is known when it equals its index
  std::string tag;          // at most 16 characters
  std::string unit;         // at most 6
  std::string status;       // at most 3
  double lowScale = 0;
  double highScale = 0;
  // The range's own numbers before the decimal places: what a scaled tag's raw span is.
  double rawLow = 0;
  double rawHigh = 0;
  std::array<int, 4> alarmTypes{};
  std::array<std::string, 4> alarmTexts;
  bool inputOff = false;
};

struct ChannelLimits {
  int high = kNoChannel;
  int low = kNoChannel;
  void Note(int channel);
};

struct CommData {
  int number = kNoChannel;
  float value = 0;
};

struct RecorderConfiguration {
  // The highest channel the replies may fill (the DXP's are 1 to 60) and whether a reply's line
  // past its limit is cut (the DXP's, each reply with its own limit) rather than failing it;
  // both kept through Clear.
  int highestChannel = kHighestChannel;
  bool cutLongLines = false;
  int modelCode = -1;
  int loginLevel = -1;  // 1 administrator, 0 user
  bool mathOption = false;
  bool hostNameValid = false;
  bool serialValid = false;
  bool qa = false;  // log-scale decoding
  bool expandable = false;
  bool loaded = false;
  std::string hostName;
  std::string serialNumber;
  ChannelLimits measuring, math, external;
  std::array<ChannelScale, kHighestChannel + 1> scales{};
  std::array<ChannelRecord, kHighestChannel + 1> channels{};
  std::array<CommData, kCommDataSlots> commData{};

  // The DX1000 and DX2000 (model codes 4 and 5).
  bool Large() const { return modelCode == kCodeDx1000 || modelCode == kCodeDx2000; }
  bool Known(int channel) const;
  // Within the channels the replies may fill.
  bool Takes(int channel) const { return channel >= 0 && channel <= highestChannel; }
  // Forgets everything read; `keepOptions` keeps the math option and the "QA" flag.
  void Clear(bool keepOptions);
};

// A block's alarm setpoints, one record a channel from the first.
struct AlarmSetpoints {
  int channel = kNoChannel;
  std::array<double, 4> setpoints{};
};

// `modelCodes`: the names the driver's devices report, in the order of their codes.
bool ParseSystemConfig(std::string_view reply, std::span<const std::string_view> modelCodes,
                       RecorderConfiguration& config);
bool ParseUserLevel(std::string_view reply, RecorderConfiguration& config);
bool ParseHostName(std::string_view reply, RecorderConfiguration& config);
bool ParseSerialNumber(std::string_view reply, RecorderConfiguration& config);
bool ParseQa(std::string_view reply, RecorderConfiguration& config);
bool ParseTagNames(std::string_view reply, RecorderConfiguration& config);
bool ParseChannelInfo(std::string_view reply, RecorderConfiguration& config);
bool ParseRanges(std::string_view reply, RecorderConfiguration& config);
bool ParseMathRanges(std::string_view reply, RecorderConfiguration& config);
bool ParseCommData(std::string_view reply, RecorderConfiguration& config);
bool ParseExternalRanges(std::string_view reply, RecorderConfiguration& config);
// Fills `records` with last - first + 1 records (nothing when the range is empty or past the
// channels).
bool ParseAlarmSetpoints(std::string_view reply, int first, int last, RecorderConfiguration& config,
                         std::vector<AlarmSetpoints>& records);

// The last channel "FE1" asks for by the reported model code.
int ChannelInfoLastChannel(int modelCode);

}  // namespace nx::yokogawa
