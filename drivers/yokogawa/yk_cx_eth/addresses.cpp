/*
 * Turns the text of a tag address into a CxAddress, and a CxAddress back into its canonical text.
 * CheckCxAddress splits the text into tokens, finds the row of its prefix and takes one of three
 * paths: the recorder library's check, the loop check or the digital check. Each path holds the
 * number to the model's row of kLimits or to the library's own rules, settles data type and
 * access, and fills in the request that reads the value and the command that writes it. The work
 * is done on a local copy, so the caller's address changes only when the whole text is valid.
 */
#include "drivers/yokogawa/yk_cx_eth/addresses.h"

#include <optional>

#include "common/values/datatype.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/yokogawa/common/recorder/address_tokens.h"
#include "drivers/yokogawa/common/recorder/addresses.h"
#include "drivers/yokogawa/yk_cx_eth/tables.h"
#include "platform/text/format.h"

namespace nx::yokogawa::yk_cx_eth {
namespace {

using recorder::AddressTokens;
using recorder::FindRow;
using recorder::PrefixForm;

constexpr int kSetpointStride = 8;  // bytes of one set point in a record
// Equals kLevels times kSetpointStride (4 * 8), so a change to either has to be carried over here.
constexpr int kPidSetStride = 32;   // bytes of one PID number's four alarm set points
constexpr int kLoopDataBase = 100;  // internal loops' data numbers: 101 on
constexpr int kExternalDataBase = 200;
constexpr int kDataPerLoop = 3;  // PV, SP and OUT

// Gives null for a model outside the table. The callers turn that into a limit of -1, which puts
// every number given out of range without a separate error for the model.
const CxLimits* LimitsOf(int model) {
  return model >= 0 && model < kModelCount ? &kLimits[static_cast<std::size_t>(model)] : nullptr;
}

// Highest number the model takes for a digital kind. Kinds other than the inputs, outputs and
// relays named here count as switches, so a new kind needs a case of its own.
int DigitalLimit(int kind, const CxLimits* limits) {
  if (limits == nullptr) return -1;
  switch (kind) {
    case kDigitalIn:
    case kDigitalOut:
      return limits->digital;
    case kRelayIn:
    case kRelayOut:
      return limits->relays;
    default:
      return limits->switches;
  }
}

// The type asked for and the access, from the row that names the value.
int TypeAndAccess(int defaultType, int rowAccess, int& dataType, int& access, CxAddress& a) {
  // A negative result means the type asked for does not fit the row. The type is assigned only
  // after the access has passed too, and the access stored is the one AccessFits leaves behind.
  const int type = recorder::RequestedType(kTables, dataType, defaultType, true);
  if (type < 0) return kAddressBadDataType;
  if (!recorder::AccessFits(rowAccess, access)) return kAddressReadOnly;
  dataType = type;
  a.dataType = type;
  a.access = access;
  return kAddressValid;
}

// CH, CHA, CD and the device's items, by the recorder library's check.
int CheckLibraryKind(int model, std::u16string_view text, int& dataType, int& access, CxAddress& a) {
  recorder::RecorderAddress parsed;
  if (const int code = recorder::CheckRecorderAddress(kTables, kModels, model, text, dataType, access, parsed);
      code != kAddressValid) {
    return code;
  }
  // The library's result is carried over field by field into the driver's own form, so the code
  // that uses a CxAddress need not know which path checked it.
  a.kind = parsed.prefixKind;
  a.number = parsed.number;
  a.channelItem = parsed.suffixKind;
  a.itemNumber = parsed.suffixNumber;
  a.request = parsed.blockKind;
  a.writeCommand = parsed.writeCommand;
  // A channel's measured data is read under the channel's own number. Loops get data numbers above
  // 100 instead, see PlaceLoopItem.
  a.dataNumber = a.request == kMeasured ? parsed.number : 0;
  a.dataType = parsed.dataType;
  a.access = parsed.access;
  // Without an item channelItem is -1 and cannot index the suffix table; the offset then stays 0.
  if (a.channelItem >= 0) {
    const recorder::SuffixRow& item = kTables.suffixes[static_cast<std::size_t>(a.channelItem)];
    // Alarm levels lie one byte apart and set points eight, so set point 3 is at the row's offset
    // + 16. For the limits and scales requests the offset carries the item's index, not a byte
    // position.
    a.offset = a.channelItem == kItemAlarmLevel                   ? item.offset + a.itemNumber - 1
               : a.channelItem == kItemSetpoint                   ? item.offset + kSetpointStride * (a.itemNumber - 1)
               : a.request == kLimitsRead || a.request == kScales ? a.channelItem
                                                                  : item.offset;
  }
  return kAddressValid;
}

int CheckDigital(const AddressTokens& tokens, const CxLimits* limits, int& dataType, int& access, CxAddress& a) {
  if (!tokens.suffix.empty()) return kAddressSyntaxError;
  const int n = tokens.number;
  // A number below 1 is reported as out of range, not as a syntax error. A limit of -1 refuses
  // every number that is left.
  if (n < 1 || n > DigitalLimit(a.kind, limits)) return kAddressOutOfRange;
  // A DI or DO number names a point of a unit: no unit has a point 0 or above 6.
  const bool unitPoint = a.kind == kDigitalIn || a.kind == kDigitalOut;
  // With six points to a unit, 106 passes (106 % 100 is 6), while 107 and 200 do not. Relays and
  // switches are numbered straight through and skip this test.
  if (unitPoint && (n % 100 < 1 || n % 100 > kPointsPerUnit)) return kAddressOutOfRange;
  const recorder::PrefixRow& row = kTables.prefixes[static_cast<std::size_t>(a.kind)];
  a.number = n;
  a.request = row.blockKind;
  a.writeCommand = row.writeCommand;
  return TypeAndAccess(row.defaultType, row.access, dataType, access, a);
}

// The second and third levels of a loop address: its loop item, or a channel item of the
// loop, and what follows the item.
int CheckLoopItems(const AddressTokens& tokens, bool external, CxAddress& a) {
  // Loop items are looked up before channel items, so a name found in both tables means the loop
  // item. Only the names are settled here; the numbers are left to CheckLoop, except for items
  // that take nothing after them.
  if (const std::optional<int> item = FindRow(kLoopItems, tokens.suffix)) {
    a.loopItem = *item;
    const LoopItemRow& row = kLoopItems[static_cast<std::size_t>(*item)];
    switch (row.level) {
      case LoopLevel::None:
        return tokens.subSuffix.empty() && tokens.lastNumber < 0 ? kAddressValid : kAddressSyntaxError;
      case LoopLevel::Value:
        if (tokens.subSuffix.empty()) return kAddressValid;
        // The number item is accepted after a set point only; after the other loop items it is a
        // syntax error.
        if (const std::optional<int> value = FindRow(kValueItems, tokens.subSuffix);
            value && (*value != kValueNum || *item == kLoopSp)) {
          a.valueItem = *value;
          return kAddressValid;
        }
        return kAddressSyntaxError;
      case LoopLevel::Pid:
        if (const std::optional<int> pid = FindRow(kPidItems, tokens.subSuffix)) {
          a.pidItem = *pid;
          return kAddressValid;
        }
        return kAddressSyntaxError;
    }
  }
  // Not a loop item, so the name has to be a channel item applied to the loop. Nothing may follow
  // such an item but numbers.
  std::optional<int> item = FindRow(kTables.suffixes, tokens.suffix);
  if (!item || *item == kItemPv || !tokens.subSuffix.empty()) return kAddressSyntaxError;
  // The same alarm name stands for two items: without a number it is the summary, with one it is
  // the level of that single alarm.
  if (*item == kItemAlarm && tokens.suffixNumber >= 0) item = kItemAlarmLevel;
  if (external && *item == kItemSetpoint) return kAddressSyntaxError;
  a.channelItem = *item;
  return kAddressValid;
}

// The request, write command and value offset of a valid loop address.
void PlaceLoopItem(bool external, CxAddress& a) {
  const int pidSlot = a.pidNumber >= 0 ? a.pidNumber : 0;
  if (a.valueItem >= 0) {
    const LevelItemRow& row = kValueItems[static_cast<std::size_t>(a.valueItem)];
    a.request = row.request;
    a.writeCommand = row.writeCommand;
    // Outside the loop-numbers request the offset is no byte position but the place of the value
    // in its group: 0 for PV, 1 for SP, 2 for OUT.
    a.offset = a.request == kLoopNumbers ? row.offset : a.loopItem == kLoopSp ? 1 : a.loopItem == kLoopOut ? 2 : 0;
    return;
  }
  if (a.pidItem >= 0) {
    const LevelItemRow& row = kPidItems[static_cast<std::size_t>(a.pidItem)];
    a.request = row.request;
    a.writeCommand = row.writeCommand;
    a.offset = a.request == kLoopNumbers ? row.offset : row.offset + kSetpointStride * pidSlot;
    return;
  }
  if (a.loopItem >= 0) {
    const LoopItemRow& row = kLoopItems[static_cast<std::size_t>(a.loopItem)];
    a.writeCommand = row.writeCommand;
    // A set point that names a PID number is not part of the item's usual request, so it is read
    // with the loops' set points.
    a.request = a.loopItem == kLoopSp && a.pidNumber >= 0 ? kLoopSetpoints : row.request;
    // Set points start at byte 2, so PID number 3 is at 2 + 8 * 3 = 26. The mode items are two
    // bytes apart from kLoopRun on (2, 4, ...), which holds only while their constants stay
    // consecutive and in the record's order.
    a.offset = a.request == kLoopSetpoints ? 2 + kSetpointStride * pidSlot
               : a.request == kLoopModes   ? 2 * (a.loopItem - kLoopRun + 1)
               : a.request == kMeasured    ? 6
                                           : 2;
  } else {
    const recorder::SuffixRow& row = kTables.suffixes[static_cast<std::size_t>(a.channelItem)];
    // An item whose row names no request of its own comes with the measured data.
    a.request = row.blockKind != recorder::kNone ? row.blockKind : kMeasured;
    a.writeCommand = row.writeCommand;
    a.offset = a.channelItem == kItemAlarmLevel                   ? row.offset + a.itemNumber - 1
               : a.request == kLimitsRead || a.request == kScales ? a.channelItem
                                                                  : row.offset;
    if (a.channelItem == kItemSetpoint) {
      // A loop's alarm set points replace the row's request, command and offset, because they are
      // kept per PID number. Set point 3 of PID number 2 is at 20 + 32 * 2 + 8 * 2 = 100.
      a.request = kLoopAlarmSetpoints;
      a.writeCommand = 8;
      a.offset = 20 + kPidSetStride * pidSlot + kSetpointStride * (a.itemNumber - 1);
    }
  }
  if (a.request == kMeasured && a.number >= 1) {
    // Each loop takes three data numbers in the order PV, SP, OUT. OUT of internal loop 2 is 100 +
    // 3 + 1 + 2 = 106, and PV of external loop 2 is 200 + 3 + 1 = 204. Items such as alarms use
    // the PV's record.
    const int position = a.loopItem == kLoopSp ? 1 : a.loopItem == kLoopOut ? 2 : 0;
    a.dataNumber = (external ? kExternalDataBase : kLoopDataBase) + kDataPerLoop * (a.number - 1) + 1 + position;
  }
}

// The items are resolved first because the number rules depend on them. Type and access come last
// of the checks, so a bad number leaves the caller's type and access alone.
int CheckLoop(const AddressTokens& tokens, const CxLimits* limits, int& dataType, int& access, CxAddress& a) {
  const bool external = a.kind == kExternalLoop;
  if (const int code = CheckLoopItems(tokens, external, a); code != kAddressValid) return code;
  const bool limitItem = a.channelItem == kItemHigh || a.channelItem == kItemLow;
  const int loops = limits == nullptr ? -1 : external ? limits->externalLoops : limits->internalLoops;
  a.number = tokens.number;
  // Only the high and low limits may go without a loop number; an address of that form is not held
  // to the model's loop count.
  if (a.number < 0 && !limitItem) return kAddressSyntaxError;
  if (a.number >= 0 && (a.number < 1 || a.number > loops)) return kAddressOutOfRange;
  // Alarms and alarm set points take their number, no other item takes one.
  const bool leveled = a.channelItem == kItemAlarmLevel || a.channelItem == kItemSetpoint;
  // Refuses both a missing number on a leveled item and a number on any other.
  if (leveled != (tokens.suffixNumber >= 0)) return kAddressSyntaxError;
  if (leveled && (tokens.suffixNumber < 1 || tokens.suffixNumber > kLevels)) return kAddressSyntaxError;
  a.itemNumber = tokens.suffixNumber;
  // A PID number after a set point, a P, I or D, or an alarm set point of an internal loop.
  const bool pidNumbered = (a.loopItem == kLoopSp && a.valueItem < 0) || (a.pidItem >= 0 && a.pidItem != kPidNum) ||
                           a.channelItem == kItemSetpoint;
  if (tokens.lastNumber >= 0 &&
      (external || !pidNumbered || tokens.lastNumber < 1 || tokens.lastNumber > kPidNumbers)) {
    return kAddressSyntaxError;
  }
  a.pidNumber = tokens.lastNumber;
  // The deepest level named decides: a value or PID item before its loop item, and a channel item
  // last. The access below and PlaceLoopItem follow the same order, and all three have to agree.
  const int defaultType = a.valueItem >= 0  ? kValueItems[static_cast<std::size_t>(a.valueItem)].defaultType
                          : a.pidItem >= 0  ? kPidItems[static_cast<std::size_t>(a.pidItem)].defaultType
                          : a.loopItem >= 0 ? kLoopItems[static_cast<std::size_t>(a.loopItem)].defaultType
                                            : kTables.suffixes[static_cast<std::size_t>(a.channelItem)].defaultType;
  const int rowAccess = a.valueItem >= 0  ? kValueItems[static_cast<std::size_t>(a.valueItem)].access
                        : a.pidItem >= 0  ? kPidItems[static_cast<std::size_t>(a.pidItem)].access
                        : a.loopItem >= 0 ? kLoopItems[static_cast<std::size_t>(a.loopItem)].access
                                          : kTables.suffixes[static_cast<std::size_t>(a.channelItem)].access;
  if (const int code = TypeAndAccess(defaultType, rowAccess, dataType, access, a); code != kAddressValid) return code;
  PlaceLoopItem(external, a);
  return kAddressValid;
}

// Writes the parts that are set, with the loop number in at least two digits (3 becomes 03), so
// different spellings of one address end in the same text.
std::u16string LoopText(const WCHAR* kind, const CxAddress& a) {
  using nx::text::Format;
  if (a.valueItem >= 0) {
    return Format(u"%s%02d.%s.%s", kind, a.number, kLoopItems[static_cast<std::size_t>(a.loopItem)].name,
                  kValueItems[static_cast<std::size_t>(a.valueItem)].name);
  }
  if (a.pidItem >= 0) {
    const WCHAR* pid = kPidItems[static_cast<std::size_t>(a.pidItem)].name;
    const WCHAR* item = kLoopItems[static_cast<std::size_t>(a.loopItem)].name;
    return a.pidNumber < 0 ? Format(u"%s%02d.%s.%s", kind, a.number, item, pid)
                           : Format(u"%s%02d.%s.%s.%d", kind, a.number, item, pid, a.pidNumber);
  }
  const WCHAR* item = a.loopItem >= 0 ? kLoopItems[static_cast<std::size_t>(a.loopItem)].name
                                      : kTables.suffixes[static_cast<std::size_t>(a.channelItem)].name;
  // An item with an empty name stands for the bare loop address, which gets no dot.
  if (item[0] == 0) return Format(u"%s%02d", kind, a.number);
  if (a.number < 0) return Format(u"%s.%s", kind, item);
  if (a.itemNumber >= 0 && a.pidNumber >= 0) {
    return Format(u"%s%02d.%s%d.%d", kind, a.number, item, a.itemNumber, a.pidNumber);
  }
  if (a.itemNumber >= 0) return Format(u"%s%02d.%s%d", kind, a.number, item, a.itemNumber);
  if (a.pidNumber >= 0) return Format(u"%s%02d.%s.%d", kind, a.number, item, a.pidNumber);
  return Format(u"%s%02d.%s", kind, a.number, item);
}

}  // namespace

int CheckCxAddress(int model, std::u16string_view text, int& dataType, int& access, CxAddress& address) {
  AddressTokens tokens;
  if (!recorder::ParseAddressTokens(text, kTables.forms, tokens)) return kAddressSyntaxError;
  const std::optional<int> kind = FindRow(kTables.prefixes, tokens.prefix);
  if (!kind) return kAddressSyntaxError;
  CxAddress a;
  a.model = model;
  a.kind = *kind;
  int code = kAddressValid;
  // The library parses the whole text itself, so the tokens are used only to choose this path.
  if (kTables.prefixes[static_cast<std::size_t>(*kind)].form != PrefixForm::Own) {
    code = CheckLibraryKind(model, text, dataType, access, a);
  } else if (a.kind == kLoop || a.kind == kExternalLoop) {
    code = CheckLoop(tokens, LimitsOf(model), dataType, access, a);
  } else {
    code = CheckDigital(tokens, LimitsOf(model), dataType, access, a);
  }
  if (code == kAddressValid) address = a;
  return code;
}

std::u16string CanonicalCxText(const CxAddress& a) {
  const recorder::PrefixRow& row = kTables.prefixes[static_cast<std::size_t>(a.kind)];
  if (a.kind == kLoop || a.kind == kExternalLoop) return LoopText(row.name, a);
  // Digital numbers are padded to three digits: point 1 is written 001.
  if (row.form == PrefixForm::Own) return nx::text::Format(u"%s%03d", row.name, a.number);
  return recorder::CanonicalText(
      kTables,
      recorder::RecorderAddress{
          .prefixKind = a.kind, .suffixKind = a.channelItem, .number = a.number, .suffixNumber = a.itemNumber});
}

}  // namespace nx::yokogawa::yk_cx_eth
