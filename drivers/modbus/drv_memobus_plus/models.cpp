/*
 * Turns device ID text into five-number routing paths and back, and fills the driver's single
 * model record with address hints. FillModelInfo passes one HintWriter, bound to the record,
 * through helpers that each add the hints of one kind of area. ParseRoutingPath and
 * FormatRoutingPath are separate from that and share only the prefix table, so an accepted ID can
 * be formatted again in upper case.
 */
#include "drivers/modbus/drv_memobus_plus/models.h"

#include "common/contract/model_info.h"
#include "drivers/kit/text/device_id.h"
#include "drivers/kit/text/text_cursor.h"
#include "drivers/modbus/common/model_hints.h"
#include "platform/text/compare.h"

namespace nx::memobus_plus {
namespace {

using nx::modbus_hints::HintWriter;

// The order must follow PathKind: FormatRoutingPath indexes this array with the enum's value, and
// ParseRoutingPath ties each position to a kind.
constexpr std::u16string_view kPrefixes[] = {u"DM", u"DS"};

// The first and last numbers of an area's registers or bits.
struct Span {
  int first;
  int last;
};
constexpr Span kWholeArea{1, 65536};
constexpr Span kExtendedArea{10001, 29999};

// 0 for 16-bit types, 1 for 32-bit ones.
int SizeStep(DATATYPE type) { return static_cast<int>(GetDataTypeSize(type)) / 4; }

void AddStringHints(HintWriter& hints, WCHAR area) {
  const WCHAR* name = DataTypeName(DATATYPE_STRING);
  hints.Add(DATATYPE_STRING, false, u"%c00001.2H-%c%05d.240H %s", area, area, 65536, name);
  hints.Add(DATATYPE_STRING, false, u"%c00001.2L-%c%05d.240L %s", area, area, 65536, name);
}

void AddRegisterAreaHints(HintWriter& hints, WCHAR area, Span span, bool strings) {
  // Area 4 with the whole span reads 400001.0-465536.0...400001.15-465536.15, since the area
  // character stands directly before five digits.
  hints.Add(DATATYPE_BOOLEAN, false, u"%c%05d.0-%c%05d.0...%c%05d.15-%c%05d.15 %s", area, span.first, area, span.last,
            area, span.first, area, span.last, DataTypeName(DATATYPE_BOOLEAN));
  for (const DATATYPE type : nx::modbus_hints::kRegisterTypes) {
    // A 32-bit value fills two registers, so its last start is one lower: 65536 - 1 gives 465535
    // in area 4, while 16-bit types reach 465536.
    const int last = span.last - SizeStep(type);
    hints.Add(type, false, u"%c%05d-%c%05d %s", area, span.first, area, last, DataTypeName(type));
    hints.Add(type, false, u"%c%05d-%c%05d [r][c] %s", area, span.first, area, last, DataTypeName(type));
  }
  if (strings) AddStringHints(hints, area);
}

void AddBitAreaHints(HintWriter& hints, WCHAR area, Span span, bool readWrite) {
  const WCHAR* boolean = DataTypeName(DATATYPE_BOOLEAN);
  hints.Add(DATATYPE_BOOLEAN, readWrite, u"%c%05d-%c%05d %s", area, span.first, area, span.last, boolean);
  // The array form is added with false even where the single-bit form passes readWrite on.
  hints.Add(DATATYPE_BOOLEAN, false, u"%c%05d-%c%05d [r][c] %s", area, span.first, area, span.last, boolean);
}

void AddGlobalDataHints(HintWriter& hints) {
  for (const DATATYPE type : nx::modbus_hints::kRegisterTypes) {
    // Global data has 32 registers, so 16-bit types end at G00032 and 32-bit types at G00031.
    const int last = 32 - SizeStep(type);
    hints.Add(type, true, u"%c%05d-%c%05d %s", u'G', 1, u'G', last, DataTypeName(type));
    hints.Add(type, true, u"%c%05d-%c%05d [r][c] %s", u'G', 1, u'G', last, DataTypeName(type));
  }
}

}  // namespace

int ModelIndex(std::u16string_view name) { return nx::text::CompareNoCase(name, kModelName) == 0 ? 0 : -1; }

bool FillModelInfo(int index, CModelInfo& info) {
  if (index != 0) return false;
  // A string_view promises no terminating null, so a temporary string supplies one for the call.
  info.SetName(std::u16string(kModelName).c_str());
  info.SetIDType(CModelInfo::IDTYPE_STRING);
  info.SetMaxDevices(kMaxDevices);
  info.SetDefStringID(std::u16string(kDefaultDeviceId).c_str());
  HintWriter hints(info);
  AddRegisterAreaHints(hints, u'4', kWholeArea, true);
  AddRegisterAreaHints(hints, u'3', kWholeArea, false);
  AddRegisterAreaHints(hints, u'R', kExtendedArea, true);
  AddRegisterAreaHints(hints, u'7', kWholeArea, false);
  AddStringHints(hints, u'7');
  AddBitAreaHints(hints, u'1', kWholeArea, false);
  AddBitAreaHints(hints, u'0', kWholeArea, true);
  for (const WCHAR area : {u'D', u'Y', u'Q', u'X', u'P', u'M'}) AddBitAreaHints(hints, area, kExtendedArea, false);
  AddGlobalDataHints(hints);
  return true;
}

std::optional<RoutingPath> ParseRoutingPath(std::u16string_view id) {
  const std::size_t period = id.find(u'.');
  // Refuses an ID without a period and one that starts with it, such as ".1.0.0.0.0", which has no
  // prefix to compare.
  if (id.empty() || period == 0 || period == std::u16string_view::npos) return std::nullopt;
  const std::u16string prefix = nx::kit::UpperAscii(id.substr(0, period));
  RoutingPath path;
  if (prefix == kPrefixes[0]) {
    path.kind = PathKind::DataMaster;
  } else if (prefix == kPrefixes[1]) {
    path.kind = PathKind::DataSlave;
  } else {
    return std::nullopt;
  }
  // The first four numbers come from the split fields and the fifth from what is left:
  // "DM.1.2.3.4.5" gives 1 to 4 from the fields and 5 from the rest.
  const nx::kit::PeriodFields split = nx::kit::SplitPeriodFields(id.substr(period + 1), 4);
  for (int i = 0; i < 4; ++i) path.fields[i] = nx::kit::LeadingInteger(split.fields[i]);
  path.fields[4] = nx::kit::LeadingInteger(split.rest);
  // The slave path has one accepted set of numbers, so "DS.2.0.0.0.0" is refused here and the
  // range checks below serve master paths alone.
  if (path.kind == PathKind::DataSlave) {
    if (path.fields != std::array<int, 5>{1, 0, 0, 0, 0}) return std::nullopt;
    return path;
  }
  // Tested on the text and not on the number, because 0 is itself an accepted field value.
  if (split.fields[0].empty()) return std::nullopt;
  for (const int field : path.fields) {
    if (field < 0 || field > 255) return std::nullopt;
  }
  return path;
}

std::u16string FormatRoutingPath(const RoutingPath& path) {
  std::u16string text(kPrefixes[static_cast<int>(path.kind)]);
  // The cast relies on fields that are not negative, which ParseRoutingPath ensures; a negative
  // one would print as a huge unsigned number.
  for (const int field : path.fields) {
    text += u'.';
    text += nx::kit::DecimalText(static_cast<std::uint64_t>(field));
  }
  return text;
}

}  // namespace nx::memobus_plus
