/*
 * Builds the text of one write command from a tag's fields, the written number or text and the
 * device data. CxWriteCommand first handles the commands that need no loop record, then requires
 * one for all the rest. Numbers pass through Units, which turns them into whole units of the
 * item's decimals, and the text is then printed and closed with the line end its command takes. An
 * empty result means that there is nothing to send.
 */
#include "drivers/yokogawa/yk_cx_eth/writes.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "drivers/yokogawa/yk_cx_eth/tables.h"

namespace nx::yokogawa::yk_cx_eth {
namespace {

constexpr const char* kEnd = "\r\n";
constexpr const char* kDoubleEnd = "\r\n\r\n";
// Appends a second command, UD0, so the set point and the update go out in one write.
constexpr const char* kWithUpdate = "\r\nUD0\r\n";

// The value in units of the decimals, where a 32-bit number holds it.
std::optional<long long> Units(double value, int decimals) {
  // Rounding matters because decimal fractions are rarely exact in binary: 0.29 times 100 is
  // slightly under 29 and would otherwise be cut to 28.
  const double scaled = std::round(value * std::pow(10.0, decimals));
  // Must come before the conversion, as converting NaN or a number out of range to an integer is
  // undefined. With two decimals the largest value accepted is 21474836.47.
  if (!std::isfinite(scaled) || std::fabs(scaled) > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
  return static_cast<long long>(scaled);
}

// A command's text by a printf format of whole numbers.
template <class... Numbers>
std::string Printed(const char* format, Numbers... numbers) {
  // snprintf cuts at 63 characters and ends the text with a zero. The arguments must match the
  // format exactly, hence the casts to int at the calls and %lld for the scaled value.
  char text[64] = {};
  std::snprintf(text, sizeof text, format, numbers...);
  return text;
}

// The CX command numbers of the address tables.
enum CxWrite : int {
  // These values are compared with the tag's writeCommand, so they must stay equal to the numbers
  // in the address tables.
  kChannelSetpoint = 0,
  kCommDataWrite = 1,
  kMathControl = 2,
  kAlarmReset = 3,
  kLoopSetpoint = 4,
  kProportionalWrite = 5,
  kIntegralWrite = 6,
  kDerivativeWrite = 7,
  kLoopAlarmSetpoint = 8,
  kCommandText = 9,
  kPreScreen = 11,
  kSetTime = 12,
  kMode = 13,
  kRun = 14,
  kRemote = 15,
  kSpNumber = 16,
  kOutput = 17,
  kPoint = 18,
  kRampUpWrite = 19,
  kRampDownWrite = 20,
};

}  // namespace

std::optional<std::string> CxWriteCommand(const CxTagFields& tag, const WrittenValue& value, const DeviceData& data,
                                          const ClockTime& now) {
  // Internal and external loops are looked up by the same numbers, so the kind has to go along
  // with the number.
  const bool external = tag.kind == kExternalLoop;
  const LoopRecord* loop = data.Loop(tag.number, external);
  const auto loopDecimals = [&](int item) {
    return loop != nullptr ? loop->items[static_cast<std::size_t>(item)].decimals : 0;
  };
  // The PID number the address names, or the loop's current one.
  const auto numberOr = [&](int current) { return tag.pidNumber >= 0 ? tag.pidNumber : current; };
  switch (tag.writeCommand) {
    case kChannelSetpoint: {
      const ChannelRecord* channel = data.Channel(tag.number);
      // 12.5 on a channel with one decimal is sent as 125; a channel without a record counts as
      // having no decimals.
      const auto units = Units(value.number, channel != nullptr ? channel->decimals : 0);
      if (!units) return std::nullopt;
      return AlarmSetpointWrite(tag.number, tag.itemNumber, *units);
    }
    case kCommDataWrite:
      return CommDataWrite(tag.number, value.number);
    case kMathControl:
      return MathControlWrite(static_cast<int>(value.number));
    case kAlarmReset:
      return AlarmAcknowledgeWrite();
    case kCommandText:
      return CommandTextWrite(value.text);
    case kPreScreen:
      return PreScreenWrite();
    case kSetTime:
      return ClockSetCommand(now);
    default:
      break;
  }
  if (tag.writeCommand == kPoint) {
    const char* kind = tag.kind == kDigitalOut ? "DO" : tag.kind == kRelayOut ? "RO" : "SW";
    // Any nonzero value switches the point on, and the number is padded to three digits: 1 written
    // to DO003 gives DP DO003,1.
    return Printed("DP %s%03d,%1d", kind, static_cast<int>(tag.number), value.number != 0 ? 1 : 0) + kEnd;
  }
  // From here on each command needs the loop's record for its decimals or current numbers, and the
  // cases below may use the pointer freely.
  if (loop == nullptr) return std::nullopt;
  switch (tag.writeCommand) {
    case kLoopSetpoint: {
      // For a set point address the pidNumber field holds the SP number: LP02.SP.7 sends 7, while
      // LP02.SP sends the loop's current one and is refused while that is below 1.
      const int number = numberOr(loop->spNumber);
      const auto units = Units(value.number, loopDecimals(kSp));
      if (number < 1 || !units) return std::nullopt;
      return Printed("GO%1d,%1d,%lld", static_cast<int>(tag.number), number, *units) + kDoubleEnd;
    }
    case kProportionalWrite:
    case kIntegralWrite:
    case kDerivativeWrite: {
      const int number = numberOr(loop->pidNumber);
      // The proportional value is sent in tenths, so 12.3 becomes 123; the integral and derivative
      // values are whole numbers.
      const auto units = Units(value.number, tag.writeCommand == kProportionalWrite ? 1 : 0);
      if (number < 1 || !units) return std::nullopt;
      const char* name = tag.writeCommand == kProportionalWrite ? "HP"
                         : tag.writeCommand == kIntegralWrite   ? "HI"
                                                                : "HD";
      return Printed("%s%1d,%1d,%lld", name, static_cast<int>(tag.number), number, *units) + kDoubleEnd;
    }
    case kLoopAlarmSetpoint: {
      const auto units = Units(value.number, loopDecimals(kPv));
      if (!units) return std::nullopt;
      // An alarm set point needs no current PID number: without one in the address 0 is sent, as
      // in AV1,0,2,25, and LP01.ASP2.4 sends AV1,4,2,25.
      return Printed("AV%01d,%1d,%1d,%lld", static_cast<int>(tag.number), numberOr(0), static_cast<int>(tag.itemNumber),
                     *units) +
             kWithUpdate;
    }
    case kMode:
    case kRun:
    case kRemote:
    case kSpNumber: {
      const char* name = tag.writeCommand == kMode     ? "CA"
                         : tag.writeCommand == kRun    ? "OC"
                         : tag.writeCommand == kRemote ? "RL"
                                                       : "SN";
      const auto units = Units(value.number, 0);
      if (!units) return std::nullopt;
      // The value comes before the loop number here, the reverse of the set point command: 4
      // written to LP01.SP.Num gives SN4,1.
      return Printed("%s%1lld,%1d", name, *units, static_cast<int>(tag.number)) + kDoubleEnd;
    }
    case kOutput: {
      const auto units = Units(value.number, loopDecimals(kPv));
      if (!units) return std::nullopt;
      return Printed("HJ %lld,%1d", *units, static_cast<int>(tag.number)) + kEnd;
    }
    case kRampUpWrite:
    case kRampDownWrite: {
      // The choice between ON and OFF is made on the rounded tenths, so 0.04 also switches the
      // ramp off. A rate of 1.5 is sent as 15.
      const auto tenths = Units(value.number, 1);
      if (!tenths || *tenths < 0) return std::nullopt;
      const char* name = tag.writeCommand == kRampUpWrite ? "HH" : "HL";
      const int loopNumber = tag.number;
      return (*tenths != 0 ? Printed("%s%01d,ON,%2lld", name, loopNumber, *tenths)
                           : Printed("%s%01d,OFF", name, loopNumber)) +
             kDoubleEnd;
    }
    default:
      return std::nullopt;
  }
}

}  // namespace nx::yokogawa::yk_cx_eth
