#include "drivers/yokogawa/yk_cx_eth/startup_steps.h"

#include <cstdio>

#include "drivers/protocols/yokogawa/recorder_commands.h"
#include "drivers/yokogawa/yk_cx_eth/read_commands.h"
#include "drivers/yokogawa/yk_cx_eth/tables.h"

namespace nx::yokogawa::yk_cx_eth {
namespace {

// The channel information asked for: its last number by the family (the smaller while unknown).
constexpr int kInfoLastCx1000 = 212;
constexpr int kInfoLastCx2000 = 248;
// Math channels count from 31; each past 30 has its communication datum.
constexpr int kMathBase = 30;

int CommDataItems(const DeviceData& data) {
  if (!data.mathOption || !data.math.Known()) return 0;
  return data.math.last > kMathBase ? data.math.last - kMathBase : 0;
}

std::string Numbered(const char* format, int number) {
  char text[32];
  std::snprintf(text, sizeof text, format, number);
  return text;
}

}  // namespace

std::optional<CxStep> NextIdentityStep(CxStep done, const DeviceData& data) {
  switch (done) {
    case CxStep::SystemConfig:
      return CxStep::HostName;
    case CxStep::HostName:
      return CxStep::SerialNumber;
    case CxStep::SerialNumber:
      if (data.mathOption) return CxStep::RangeSource;
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

std::optional<CxConfigurationStep> NextConfigurationStep(CxConfigurationStep done, const DeviceData& data) {
  const bool external = data.external.Known();
  switch (done.step) {
    case CxStep::ChannelInfo:
      return CxConfigurationStep{CxStep::LoopTags};
    case CxStep::LoopTags:
      return CxConfigurationStep{external ? CxStep::ExternalLoopTags : CxStep::TagNames};
    case CxStep::ExternalLoopTags:
      return CxConfigurationStep{CxStep::TagNames};
    case CxStep::TagNames:
      return CxConfigurationStep{CxStep::Ranges};
    case CxStep::Ranges:
      if (data.mathOption) return CxConfigurationStep{CxStep::MathRanges};
      return CxConfigurationStep{CxStep::LoopRanges};
    case CxStep::MathRanges:
      if (CommDataItems(data) > 0) return CxConfigurationStep{CxStep::CommData, 1};
      return CxConfigurationStep{CxStep::LoopRanges};
    case CxStep::CommData:
      if (done.commDataNumber < CommDataItems(data)) {
        return CxConfigurationStep{CxStep::CommData, done.commDataNumber + 1};
      }
      return CxConfigurationStep{CxStep::LoopRanges};
    case CxStep::LoopRanges:
      return CxConfigurationStep{external ? CxStep::ExternalRanges : CxStep::Digital};
    case CxStep::ExternalRanges:
      return CxConfigurationStep{CxStep::Digital};
    default:
      return std::nullopt;
  }
}

bool DecidesConfiguration(CxStep step, const DeviceData& data) {
  switch (step) {
    case CxStep::LoopTags:
    case CxStep::ExternalLoopTags:
    case CxStep::CommData:
      return false;
    case CxStep::LoopRanges:
      return !data.external.Known();
    default:
      return true;
  }
}

std::optional<std::string> StepQuery(CxStep step, const DeviceData& data, int number) {
  switch (step) {
    case CxStep::UserLevel:
      return QueryCommand("FU0");
    case CxStep::SystemConfig:
      return QueryCommand("_C");
    case CxStep::HostName:
      return QueryCommand("YN?");
    case CxStep::SerialNumber:
      return QueryCommand("*I");
    case CxStep::RangeSource:
      return QueryCommand("MY?");
    case CxStep::ChannelInfo:
      return QueryCommand(Numbered("FE1,01,%03d", data.family == 1 ? kInfoLastCx2000 : kInfoLastCx1000));
    case CxStep::LoopTags:
      return QueryCommand("HM?");
    case CxStep::ExternalLoopTags:
      return QueryCommand("GJ?");
    case CxStep::TagNames:
      return QueryCommand("ST?");
    case CxStep::Ranges:
      return QueryCommand("SR?");
    case CxStep::MathRanges:
      return QueryCommand("SO?");
    case CxStep::CommData:
      return QueryCommand(Numbered("CM C%02d?", number));
    case CxStep::LoopRanges:
      // The range source switched on: the ranges of the math table.
      return QueryCommand(data.rangeSource ? "MT?" : "CR?");
    case CxStep::ExternalRanges:
      return QueryCommand("GH?");
    case CxStep::Digital:
      return ReadCommandOf(kDigital, 0, 0)->bytes;
    case CxStep::LoopNumbers:
      return ReadCommandOf(kLoopNumbers, number, number)->bytes;
    case CxStep::AlarmSwitches:
      return QueryCommand("AT?");
    default:
      return std::nullopt;
  }
}

}  // namespace nx::yokogawa::yk_cx_eth
