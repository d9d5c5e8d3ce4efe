/*
 * Turns the text of a tag address into the numbers the driver works with, and those numbers back
 * into one canonical text. CheckMwAddress splits the text into tokens, finds the prefix row, lets
 * CheckChannel or CheckItem judge the rest, and then takes type, access, block and write command
 * from the rows found. The kinds it stores are row indexes of kTables, by which CanonicalMwText
 * finds the names again. The caller's address is assigned only after the last check.
 */
#include "drivers/yokogawa/yk_mw_eth/addresses.h"

#include <optional>

#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/yokogawa/common/recorder/address_tokens.h"
#include "drivers/yokogawa/common/recorder/addresses.h"
#include "drivers/yokogawa/yk_mw_eth/tables.h"
#include "platform/text/format.h"

namespace nx::yokogawa::yk_mw_eth {
namespace {

using recorder::AddressTokens;
using recorder::FindRow;
using recorder::PrefixForm;
using recorder::SuffixForm;

// The kind must be an index that FindRow gave: it is not checked here, and -1 would become a huge
// index. CheckMwAddress and CanonicalMwText therefore test for -1 before they look up a suffix.
const recorder::PrefixRow& PrefixOf(int kind) { return kTables.prefixes[static_cast<std::size_t>(kind)]; }
const recorder::SuffixRow& SuffixOf(int kind) { return kTables.suffixes[static_cast<std::size_t>(kind)]; }

// The suffixes of output and input modules, which name measuring channels only.
bool ModuleSuffix(int kind) { return kind >= kDi && kind <= kPwm; }

bool Leveled(SuffixForm form) {
  return form == SuffixForm::AlarmLevel || form == SuffixForm::Setpoint || form == SuffixForm::AlarmType;
}

// The suffix, channel number, level and sub-suffix of a CH or CHA address: 0 or the check code.
int CheckChannel(const AddressTokens& tokens, MwAddress& a) {
  std::optional<int> suffix = FindRow(kTables.suffixes, tokens.suffix);
  if (!suffix) return kAddressSyntaxError;
  // "alarm" with a number is one alarm, without it the summary.
  if (*suffix == kAlarmSummary && tokens.suffixNumber >= 0) suffix = kAlarm;
  // Taken after the change to kAlarm, so that the level tests below see the form of the numbered
  // alarm and not that of the summary.
  const recorder::SuffixRow& row = SuffixOf(*suffix);
  if (a.prefixKind == kCha && ModuleSuffix(*suffix)) return kAddressSyntaxError;
  // Only a limit may go without a channel number, as in CH.High. The upper end depends on the
  // prefix: CH061.alarm2 is out of range, CHA061.alarm2 is not.
  if (tokens.number < 0) {
    if (row.form != SuffixForm::Limit) return kAddressSyntaxError;
  } else if (tokens.number < 1 || tokens.number > (a.prefixKind == kCh ? kMeasuringChannels : kMathChannels)) {
    return kAddressOutOfRange;
  }
  // Tested both ways: a form with levels needs its number, and a form without them must not have
  // one. A level beyond kLevels, as in alarm5, is a syntax error and not an address out of range.
  if (Leveled(row.form) != (tokens.suffixNumber >= 0)) return kAddressSyntaxError;
  if (Leveled(row.form) && (tokens.suffixNumber < 1 || tokens.suffixNumber > kLevels)) return kAddressSyntaxError;
  if (row.form == SuffixForm::AlarmType) {
    const std::optional<int> sub = FindRow(kTables.subSuffixes, tokens.subSuffix);
    if (tokens.subSuffix.empty() || !sub) return kAddressSyntaxError;
    a.subKind = *sub;
  }
  a.suffixKind = *suffix;
  a.number = tokens.number;
  a.level = tokens.suffixNumber;
  return kAddressValid;
}

// The number of any other prefix: a communication-data item 1 to 300, nothing for the rest.
int CheckItem(const AddressTokens& tokens, MwAddress& a) {
  if (!tokens.suffix.empty() || tokens.suffixNumber >= 0 || !tokens.subSuffix.empty()) return kAddressSyntaxError;
  if (PrefixOf(a.prefixKind).form == PrefixForm::CommData) {
    if (tokens.number < 1 || tokens.number > kMathChannels) return kAddressOutOfRange;
    a.number = tokens.number;
    return kAddressValid;
  }
  return tokens.number >= 0 ? kAddressSyntaxError : kAddressValid;
}

}  // namespace

int CheckMwAddress(std::u16string_view text, int& dataType, int& access, MwAddress& address) {
  AddressTokens tokens;
  if (!recorder::ParseAddressTokens(text, kTables.forms, tokens)) return kAddressSyntaxError;
  const std::optional<int> prefix = FindRow(kTables.prefixes, tokens.prefix);
  if (!prefix) return kAddressSyntaxError;
  MwAddress a;
  a.prefixKind = *prefix;
  const bool channel = PrefixOf(*prefix).form == PrefixForm::Channel;
  if (const int code = channel ? CheckChannel(tokens, a) : CheckItem(tokens, a); code != kAddressValid) return code;

  // The type and access of the row that names the value; its block kind and write command.
  const recorder::PrefixRow& p = PrefixOf(a.prefixKind);
  const recorder::SuffixRow* s = a.suffixKind >= 0 ? &SuffixOf(a.suffixKind) : nullptr;
  // The most specific row decides the default type: CHA005.AlarmType1.String takes it from the
  // sub-suffix, CH001.alarm2 from the suffix, CD001 from the prefix.
  const int defaultType = a.subKind >= 0 ? kTables.subSuffixes[static_cast<std::size_t>(a.subKind)].defaultType
                          : s != nullptr ? s->defaultType
                                         : p.defaultType;
  const int type = recorder::RequestedType(kTables, dataType, defaultType, channel);
  if (type < 0) return kAddressBadDataType;
  if (!recorder::AccessFits(s != nullptr ? s->access : p.access, access)) return kAddressReadOnly;
  // Block kind and write command come from the same row, so both lines test the suffix's block
  // kind. A suffix row without a block leaves both to the prefix.
  a.blockKind = s != nullptr && s->blockKind != recorder::kNone ? s->blockKind : p.blockKind;
  a.writeCommand = s != nullptr && s->blockKind != recorder::kNone ? s->writeCommand : p.writeCommand;
  dataType = type;
  a.dataType = type;
  a.access = access;
  address = a;
  return kAddressValid;
}

// Expects an address that CheckMwAddress filled. Each test below ends the text at the first part
// that is missing, so their order matters: number 1 with level 2 gives CH001.alarm2, and only an
// address with a sub-suffix reaches the last line.
std::u16string CanonicalMwText(const MwAddress& a) {
  using nx::text::Format;
  const WCHAR* prefix = PrefixOf(a.prefixKind).name;
  const WCHAR* suffix = a.suffixKind >= 0 ? SuffixOf(a.suffixKind).name : u"";
  if (suffix[0] == 0) return a.number < 0 ? std::u16string(prefix) : Format(u"%s%03d", prefix, a.number);
  if (a.number < 0) return Format(u"%s.%s", prefix, suffix);
  if (a.level < 0) return Format(u"%s%03d.%s", prefix, a.number, suffix);
  if (a.subKind < 0) return Format(u"%s%03d.%s%d", prefix, a.number, suffix, a.level);
  return Format(u"%s%03d.%s%d.%s", prefix, a.number, suffix, a.level,
                kTables.subSuffixes[static_cast<std::size_t>(a.subKind)].name);
}

}  // namespace nx::yokogawa::yk_mw_eth
