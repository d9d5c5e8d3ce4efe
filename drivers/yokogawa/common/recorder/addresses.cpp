#include "drivers/yokogawa/common/recorder/addresses.h"

#include <optional>

#include "common/values/datatype.h"
#include "drivers/kit/values/element_type.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/yokogawa/common/recorder/address_tokens.h"
#include "platform/text/compare.h"
#include "platform/text/format.h"

namespace nx::yokogawa::recorder {
namespace {

constexpr int kLevels = 4;
constexpr int kHighestMessage = 100;
constexpr int kHighestGroupChannel = 10;
constexpr int kSetpointStride = 8;  // bytes of one level's setpoint in the record

// The row of "alarm" with a level: the first level row after the summary's.
std::optional<int> LevelRowAfter(std::span<const SuffixRow> rows, int summary) {
  for (std::size_t i = static_cast<std::size_t>(summary) + 1; i < rows.size(); ++i) {
    if (rows[i].form == SuffixForm::AlarmLevel) return static_cast<int>(i);
  }
  return std::nullopt;
}

bool Leveled(SuffixForm form) {
  return form == SuffixForm::AlarmLevel || form == SuffixForm::Setpoint || form == SuffixForm::AlarmType;
}

// The numbers of the address by its prefix's form: 0, or the check code.
int CheckNumbers(const PrefixRow& prefix, const SuffixRow* suffix, const AddressTokens& tokens,
                 const RecorderModel* model, bool subKnown) {
  const int number = tokens.number;
  switch (prefix.form) {
    case PrefixForm::Channel: {
      if (number < 0 && suffix->form != SuffixForm::Limit) return kAddressSyntaxError;
      if (number >= 0 && (model == nullptr || !IsChannelOf(*model, number))) return kAddressOutOfRange;
      if (Leveled(suffix->form) != (tokens.suffixNumber >= 0)) return kAddressSyntaxError;
      if (Leveled(suffix->form) && tokens.suffixNumber > kLevels) return kAddressSyntaxError;
      if (tokens.suffixNumber == 0) return kAddressSyntaxError;
      if ((suffix->form == SuffixForm::AlarmType) != !tokens.subSuffix.empty()) return kAddressSyntaxError;
      return suffix->form == SuffixForm::AlarmType && !subKnown ? kAddressSyntaxError : kAddressValid;
    }
    case PrefixForm::Range:
      if (number >= 0) return kAddressOutOfRange;
      return suffix->form == SuffixForm::Limit && tokens.suffixNumber < 0 && tokens.subSuffix.empty()
                 ? kAddressValid
                 : kAddressSyntaxError;
    case PrefixForm::CommData:
      return model != nullptr && number >= 1 && number <= HighestCommData(*model) ? kAddressValid : kAddressOutOfRange;
    case PrefixForm::Message:
      return number >= 1 && number <= kHighestMessage ? kAddressValid : kAddressOutOfRange;
    case PrefixForm::Group:
      // A group and its channel: "BJ3" alone names neither.
      if (tokens.group < 0) return kAddressSyntaxError;
      return number >= 1 && number <= kHighestGroupChannel ? kAddressValid : kAddressOutOfRange;
    case PrefixForm::Own:
      return kAddressSyntaxError;
    case PrefixForm::Plain:
      break;
  }
  return number >= 0 || tokens.suffixNumber >= 0 ? kAddressSyntaxError : kAddressValid;
}

void Place(const AddressTables& tables, const SuffixRow* suffix, const SubSuffixRow* sub, RecorderAddress& a) {
  const int level = a.suffixNumber;
  if (a.blockKind == tables.measuredBlock) {
    a.blockNumber = (a.number - 1) / kChannelsPerBlock;
    a.byteOffset = (a.number - 1) % kChannelsPerBlock * kMeasuredRecordBytes;
    a.position = suffix->offset;
    if (suffix->form == SuffixForm::AlarmLevel) {
      // Levels 1 and 2 in the first byte of the alarm word, 3 and 4 in its second.
      a.position = suffix->offset + (level - 1) / 2;
      a.mask = level % 2 == 1 ? 0x0F : 0xF0;
    }
  } else if (a.blockKind == tables.setpointBlock) {
    a.blockNumber = (a.number - 1) / kChannelsPerBlock;
    a.byteOffset = (a.number - 1) % kChannelsPerBlock * tables.setpointRecordBytes;
    a.position = (sub != nullptr ? sub->offset : suffix->offset) + kSetpointStride * (level - 1);
    a.mask = level;
  } else if (a.blockKind == tables.limitBlock || a.blockKind == tables.scaleBlock) {
    a.position = a.suffixKind;
  }
}

}  // namespace

bool SameName(std::u16string_view written, const WCHAR* row) { return nx::text::CompareNoCase(written, row) == 0; }

int RequestedType(const AddressTables& tables, int requested, int defaultType, bool channelRow) {
  const int type = kit::ScalarType(requested) == DATATYPE_DEFAULT ? defaultType : kit::ScalarType(requested);
  if (type == defaultType) return type;
  const bool single = type == DATATYPE_FLOAT;
  const bool word = type == DATATYPE_BYTE || type == DATATYPE_SHORT || type == DATATYPE_WORD;
  bool fits = false;
  switch (defaultType) {
    case DATATYPE_DOUBLE:
      fits = single;
      break;
    case DATATYPE_SHORT:
      fits = (channelRow || tables.typesByDefault) && word;
      break;
    case DATATYPE_DWORD:
      fits = tables.typesByDefault ? word : !channelRow;
      break;
    case DATATYPE_CHAR:
    case DATATYPE_LONG:
      fits = !tables.typesByDefault && !channelRow;
      break;
    default:
      break;
  }
  return fits ? type : -1;
}

bool AccessFits(int rowAccess, int& access) {
  if (access == kAccessDriverChooses) access = rowAccess != kReadOnly ? kAccessReadWrite : kAccessReadOnly;
  return access == kAccessReadOnly || rowAccess != kReadOnly;
}

int CheckRecorderAddress(const AddressTables& tables, std::span<const RecorderModel> models, int model,
                         std::u16string_view text, int& dataType, int& access, RecorderAddress& address) {
  AddressTokens tokens;
  if (!ParseAddressTokens(text, tables.forms, tokens)) return kAddressSyntaxError;
  // No row of the tables takes a last number.
  if (tokens.lastNumber >= 0) return kAddressSyntaxError;
  const std::optional<int> prefixKind = FindRow(tables.prefixes, tokens.prefix);
  if (!prefixKind) return kAddressSyntaxError;
  const PrefixRow& prefix = tables.prefixes[static_cast<std::size_t>(*prefixKind)];
  const RecorderModel* device = model >= 0 && static_cast<std::size_t>(model) < models.size()
                                    ? &models[static_cast<std::size_t>(model)]
                                    : nullptr;

  RecorderAddress a;
  a.model = model;
  a.prefixKind = *prefixKind;
  a.number = tokens.number;
  a.group = tokens.group;
  const bool channelForm = prefix.form == PrefixForm::Channel || prefix.form == PrefixForm::Range;
  const SuffixRow* suffix = nullptr;
  const SubSuffixRow* sub = nullptr;
  if (channelForm) {
    std::optional<int> suffixKind = FindRow(tables.suffixes, tokens.suffix);
    if (!suffixKind) return kAddressSyntaxError;
    if (tables.suffixes[static_cast<std::size_t>(*suffixKind)].form == SuffixForm::AlarmWord &&
        tokens.suffixNumber >= 0) {
      suffixKind = LevelRowAfter(tables.suffixes, *suffixKind);
      if (!suffixKind) return kAddressSyntaxError;
    }
    a.suffixKind = *suffixKind;
    suffix = &tables.suffixes[static_cast<std::size_t>(*suffixKind)];
    a.suffixNumber = tokens.suffixNumber;
    if (!tokens.subSuffix.empty()) {
      if (const std::optional<int> subKind = FindRow(tables.subSuffixes, tokens.subSuffix)) {
        a.subKind = *subKind;
        sub = &tables.subSuffixes[static_cast<std::size_t>(*subKind)];
      }
    }
  } else if (prefix.form == PrefixForm::Message || prefix.form == PrefixForm::Group) {
    if (device == nullptr || !IsLargeFamily(*device)) return kAddressOutOfRange;
  } else if (!tokens.suffix.empty()) {
    return kAddressSyntaxError;
  }
  if (const int code = CheckNumbers(prefix, suffix, tokens, device, sub != nullptr); code != kAddressValid) {
    return code;
  }

  // The type: an array's element type; the default from the row that names the value.
  const int defaultType = sub != nullptr      ? sub->defaultType
                          : suffix != nullptr ? suffix->defaultType
                                              : prefix.defaultType;
  const int type = RequestedType(tables, dataType, defaultType, channelForm);
  if (type < 0) return kAddressBadDataType;

  // The access of the row, and the written values of the high channels.
  int rowAccess = suffix != nullptr ? suffix->access : prefix.access;
  a.blockKind = prefix.blockKind;
  a.writeCommand = prefix.writeCommand;
  if (suffix != nullptr && suffix->blockKind != kNone) {
    a.blockKind = suffix->blockKind;
    a.writeCommand = suffix->writeCommand;
  }
  if (sub != nullptr && sub->blockKind != kNone) a.blockKind = sub->blockKind;
  const bool measuredValue = suffix != nullptr && suffix->form == SuffixForm::Value && suffix->blockKind == kNone;
  if (prefix.form == PrefixForm::Channel && measuredValue && tables.writableFromChannel > 0 &&
      a.number >= tables.writableFromChannel) {
    rowAccess = kReadWrite;
    a.writeCommand = tables.highChannelWrite;
  }
  if (!AccessFits(rowAccess, access)) return kAddressReadOnly;

  Place(tables, suffix, sub, a);
  dataType = type;
  a.dataType = type;
  a.access = access;
  address = a;
  return kAddressValid;
}

std::u16string CanonicalText(const AddressTables& tables, const RecorderAddress& a) {
  const WCHAR* prefix = tables.prefixes[static_cast<std::size_t>(a.prefixKind)].name;
  if (tables.prefixes[static_cast<std::size_t>(a.prefixKind)].form == PrefixForm::Group) {
    return nx::text::Format(u"%s%d.%d", prefix, a.group, a.number);
  }
  const WCHAR* suffix = a.suffixKind >= 0 ? tables.suffixes[static_cast<std::size_t>(a.suffixKind)].name : u"";
  if (suffix[0] == 0) return a.number < 0 ? std::u16string(prefix) : nx::text::Format(u"%s%02d", prefix, a.number);
  if (a.number < 0) return nx::text::Format(u"%s.%s", prefix, suffix);
  if (a.suffixNumber < 0) return nx::text::Format(u"%s%02d.%s", prefix, a.number, suffix);
  if (a.subKind < 0) return nx::text::Format(u"%s%02d.%s%d", prefix, a.number, suffix, a.suffixNumber);
  return nx::text::Format(u"%s%02d.%s%d.%s", prefix, a.number, suffix, a.suffixNumber,
                          tables.subSuffixes[static_cast<std::size_t>(a.subKind)].name);
}

}  // namespace nx::yokogawa::recorder
