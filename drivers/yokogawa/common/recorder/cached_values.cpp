#include "drivers/yokogawa/common/recorder/cached_values.h"

#include <cstdio>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "common/contract/device.h"
#include "drivers/kit/values/number_value.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "drivers/yokogawa/common/recorder/recorder_settings.h"
#include "drivers/yokogawa/common/recorder/tag_fields.h"

namespace nx::yokogawa::recorder {
namespace {

// The device ID is served to this many characters.
constexpr std::size_t kDeviceIdCharacters = 64;
constexpr WORD kOutOfService = 0x1C;

std::u16string_view NameOf(std::span<const PrefixRow> rows, int kind) {
  if (kind < 0 || static_cast<std::size_t>(kind) >= rows.size()) return {};
  return rows[static_cast<std::size_t>(kind)].name;
}
std::u16string_view NameOf(std::span<const SuffixRow> rows, int kind) {
  if (kind < 0 || static_cast<std::size_t>(kind) >= rows.size()) return {};
  return rows[static_cast<std::size_t>(kind)].name;
}

// The date of the data in the settings' order, or its time.

// A value, or nothing where it is not known.
using Cached = std::optional<std::variant<double, std::string>>;

Cached ChannelItem(std::u16string_view suffix, int channel, const RecorderConfiguration& config) {
  if (!config.Known(channel)) return std::nullopt;
  const ChannelRecord& record = config.channels[static_cast<std::size_t>(channel)];
  if (suffix == u"tag") return record.tag;
  if (suffix == u"unit") return record.unit;
  if (suffix == u"status") return record.status;
  if (suffix == u"scale_Hi") return record.highScale;
  if (suffix == u"scale_Lo") return record.lowScale;
  if (suffix == u"Precision") return static_cast<double>(-config.scales[static_cast<std::size_t>(channel)].exponent);
  return std::nullopt;
}

Cached Limit(std::u16string_view prefix, std::u16string_view suffix, const RecorderConfiguration& config) {
  const ChannelLimits* limits = prefix == u"CH"    ? &config.measuring
                                : prefix == u"CHA" ? &config.math
                                : prefix == u"CHE" ? &config.external
                                                   : nullptr;
  if (limits == nullptr) return std::nullopt;
  const int value = suffix == u"High" ? limits->high : limits->low;
  if (value == kNoChannel) return std::nullopt;
  return static_cast<double>(value);
}

Cached CommDataOf(int number, const RecorderConfiguration& config) {
  if (!config.mathOption) return std::nullopt;
  const int slot = number + (config.Large() ? 100 : 30);
  if (slot < 0 || slot >= kCommDataSlots || config.commData[static_cast<std::size_t>(slot)].number != slot) {
    return std::nullopt;
  }
  return static_cast<double>(config.commData[static_cast<std::size_t>(slot)].value);
}

Cached ValueOf(const AddressDialect& dialect, CScanTag& record, const RecorderLinkParts& link) {
  const RecorderTagFields& fields = RecorderFieldsOf(record);
  const RecorderConfiguration& config = *link.configuration;
  const AddressTables& tables = *dialect.tables;
  const std::u16string_view prefix = NameOf(tables.prefixes, fields.prefixKind);
  const std::u16string_view suffix = NameOf(tables.suffixes, fields.suffixKind);
  if (prefix == u"Model") {
    if (config.modelCode < 0 || static_cast<std::size_t>(config.modelCode) >= dialect.modelCodes.size()) return {};
    return std::string(dialect.modelCodes[static_cast<std::size_t>(config.modelCode)]);
  }
  if (prefix == u"Admin") return config.loginLevel < 0 ? Cached{} : Cached{config.loginLevel == 1 ? 1.0 : 0.0};
  if (prefix == u"HostName") return config.hostNameValid ? Cached{config.hostName} : Cached{};
  if (prefix == u"SerialNumber") return config.serialValid ? Cached{config.serialNumber} : Cached{};
  if (prefix == u"Command") return link.lastCommandReply;
  if (prefix == u"CD") return CommDataOf(fields.number, config);
  if (prefix == u"IP") {
    const WCHAR* id = record.device->GetStringId();
    const std::u16string text = std::u16string(id != nullptr ? id : u"").substr(0, kDeviceIdCharacters);
    return std::string(text.begin(), text.end());
  }
  if (prefix == u"Date" || prefix == u"Time") {
    if (!link.lastData) return std::nullopt;
    auto* settings = dynamic_cast<CRecorderSettings*>(record.device->GetCustomProp());
    return DateOrTime(*link.lastData, prefix == u"Date", settings != nullptr ? settings->Get().dateFormat : 0);
  }
  if (suffix == u"High" || suffix == u"Low") return Limit(prefix, suffix, config);
  if (prefix == u"CH") return ChannelItem(suffix, fields.number, config);
  return std::nullopt;
}

bool WriteOnly(const AddressTables& tables, const CScanTag& record) {
  const auto row = static_cast<std::size_t>(RecorderFieldsOf(record).prefixKind);
  return row < tables.prefixes.size() && tables.prefixes[row].access == kWriteOnly;
}

}  // namespace

std::string DateOrTime(const DataTime& time, bool date, int order) {
  char text[16];
  const int year = time.year % 100, month = time.month % 100, day = time.day % 100;
  if (!date) {
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", time.hour % 100, time.minute % 100, time.second % 100);
  } else if (order == kYearMonthDay) {
    std::snprintf(text, sizeof text, "%02d/%02d/%02d", year, month, day);
  } else if (order == kDayMonthYear) {
    std::snprintf(text, sizeof text, "%02d/%02d/%02d", day, month, year);
  } else {
    std::snprintf(text, sizeof text, "%02d/%02d/%02d", month, day, year);
  }
  return text;
}

double ForType(int dataType, double value) {
  constexpr double kFloatMax = std::numeric_limits<float>::max();
  if (dataType != DATATYPE_FLOAT) return value;
  if (value > kFloatMax) return std::numeric_limits<double>::infinity();
  if (value < -kFloatMax) return -std::numeric_limits<double>::infinity();
  return value;
}

void ServeCachedValue(const AddressDialect& dialect, CScanTag& record, const RecorderLinkParts& link) {
  if (WriteOnly(*dialect.tables, record)) {
    // The DX reads a write-only item as the value it holds, the DXP as zero.
    if (dialect.family == RecorderFamily::Dxp) kit::SetNumberValue(record.dataType, 0, record.value);
    return FwTagUpdate(&record, true, nullptr, nullptr);
  }
  const Cached value = ValueOf(dialect, record, link);
  const std::u16string_view prefix = NameOf(dialect.tables->prefixes, RecorderFieldsOf(record).prefixKind);
  // The DX tells data not read yet by its quality.
  DeliverValue(record, value, dialect.family == RecorderFamily::Dx && (prefix == u"Date" || prefix == u"Time"));
}

void DeliverValue(CScanTag& record, const std::optional<std::variant<double, std::string>>& value, bool outOfService) {
  if (!value) {
    FwTagInvalidate(&record, outOfService ? &kOutOfService : nullptr, nullptr);
    return;
  }
  bool set = true;
  if (const auto* text = std::get_if<std::string>(&*value)) {
    record.value.SetStringA(text->c_str());
  } else {
    set = kit::SetNumberValue(record.dataType, ForType(record.dataType, std::get<double>(*value)), record.value);
  }
  if (!set) return FwTagInvalidate(&record, nullptr, nullptr);
  FwTagUpdate(&record, true, nullptr, nullptr);
}

}  // namespace nx::yokogawa::recorder
