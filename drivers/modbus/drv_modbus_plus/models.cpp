#include "drivers/modbus/drv_modbus_plus/models.h"

#include "common/contract/model_info.h"
#include "drivers/kit/text/device_id.h"
#include "drivers/kit/text/text_cursor.h"
#include "drivers/modbus/common/model_hints.h"
#include "platform/text/compare.h"

namespace nx::modbus_plus {
namespace {

using nx::modbus_hints::HintWriter;

constexpr std::u16string_view kPrefixes[] = {u"DM", u"DS", u"U", u"S"};

void AddCoilAreaHints(HintWriter& hints, WCHAR area) {
  const bool coils = area == u'0';
  const WCHAR* boolean = DataTypeName(DATATYPE_BOOLEAN);
  hints.Add(DATATYPE_BOOLEAN, coils, u"%c%05d-%c%05d %s", area, 1, area, 65536, boolean);
  hints.Add(DATATYPE_BOOLEAN, false, u"%c%05d-%c%05d [r][c] %s", area, 1, area, 65536, boolean);
  hints.Add(DATATYPE_WORD, coils, u"%c%05d#01-%c%05d#01...%c%05d#16-%c%05d#16 %s", area, 1, area, 65521, area, 1, area,
            65521, DataTypeName(DATATYPE_WORD));
}

void AddRegisterAreaHints(HintWriter& hints, WCHAR area) {
  nx::modbus_hints::AddRegisterBitHints(hints, area);
  for (const DATATYPE type : nx::modbus_hints::kRegisterTypes) nx::modbus_hints::AddRegisterHints(hints, area, type);
  if (area == u'4') {
    const WCHAR* name = DataTypeName(DATATYPE_STRING);
    hints.Add(DATATYPE_STRING, false, u"%c00001.2H-%c%05d.240H %s", area, area, 65536, name);
    hints.Add(DATATYPE_STRING, false, u"%c00001.2L-%c%05d.240L %s", area, area, 65536, name);
  }
  nx::modbus_hints::AddRegisterHints(hints, area, DATATYPE_DOUBLE);
}

void AddGlobalDataHints(HintWriter& hints) {
  for (const DATATYPE type : {DATATYPE_SHORT, DATATYPE_WORD, DATATYPE_LONG, DATATYPE_DWORD, DATATYPE_BCD, DATATYPE_LBCD,
                              DATATYPE_FLOAT, DATATYPE_DOUBLE}) {
    const int last = 33 - static_cast<int>(GetDataTypeSize(type)) / 2;
    hints.Add(type, true, u"%c%05d-%c%05d %s", u'G', 1, u'G', last, DataTypeName(type));
    hints.Add(type, true, u"%c%05d-%c%05d [r][c] %s", u'G', 1, u'G', last, DataTypeName(type));
  }
}

struct TioRow {
  int low;
  int high;
  bool readWrite;
  DATATYPE type;
};

void AddTioHints(HintWriter& hints) {
  constexpr TioRow kRows[] = {{0, 1, true, DATATYPE_WORD},
                              {256, 257, false, DATATYPE_WORD},
                              {61440, 61441, true, DATATYPE_WORD},
                              {63489, 63497, false, DATATYPE_WORD},
                              {64512, 64513, false, DATATYPE_STRING}};
  for (const TioRow& row : kRows) {
    if (row.type == DATATYPE_STRING) {
      hints.Add(row.type, row.readWrite, u"%c%05d %s", u'4', row.high, DataTypeName(row.type));
      continue;
    }
    for (const DATATYPE type : {DATATYPE_WORD, DATATYPE_SHORT}) {
      if (row.high - row.low < 2) {
        hints.Add(type, row.readWrite, u"%c%05d %s", u'4', row.high, DataTypeName(type));
      } else {
        hints.Add(type, row.readWrite, u"%c%05d-%c%05d %s", u'4', row.low, u'4', row.high, DataTypeName(type));
      }
    }
  }
}

// Fields 1 to 4 of 0..255 with field 1 present.
bool RoutingFieldsValid(const nx::kit::PeriodFields& split, const std::array<int, 5>& fields) {
  if (split.fields[0].empty()) return false;
  for (int i = 0; i < 4; ++i) {
    if (fields[i] < 0 || fields[i] > 255) return false;
  }
  return true;
}

}  // namespace

int ModelIndex(std::u16string_view name) {
  for (int i = 0; i < kModelCount; ++i) {
    if (nx::text::CompareNoCase(name, kModelNames[i]) == 0) return i;
  }
  return -1;
}

bool FillModelInfo(int index, CModelInfo& info) {
  if (index < 0 || index >= kModelCount) return false;
  info.SetName(std::u16string(kModelNames[index]).c_str());
  info.SetIDType(CModelInfo::IDTYPE_STRING);
  info.SetMaxDevices(kMaxDevices);
  info.SetDefStringID(std::u16string(kDefaultDeviceId).c_str());
  HintWriter hints(info);
  if (static_cast<Model>(index) == Model::TioModule) {
    AddTioHints(hints);
    return true;
  }
  AddRegisterAreaHints(hints, u'4');
  AddRegisterAreaHints(hints, u'3');
  AddCoilAreaHints(hints, u'1');
  AddCoilAreaHints(hints, u'0');
  AddGlobalDataHints(hints);
  return true;
}

std::optional<RoutingPath> ParseRoutingPath(std::u16string_view id, bool hilscher, bool tioModule) {
  const std::size_t period = id.find(u'.');
  if (id.empty() || period == 0) return std::nullopt;
  const std::u16string prefix = nx::kit::UpperAscii(id.substr(0, period));
  int kind = -1;
  for (int i = 0; i < 4; ++i) {
    if (prefix == kPrefixes[i]) kind = i;
  }
  if (kind < 0 || period == std::u16string_view::npos) return std::nullopt;
  RoutingPath path{.kind = static_cast<PathKind>(kind)};
  if (hilscher && (path.kind == PathKind::DataSlave || path.kind == PathKind::Unsolicited)) return std::nullopt;
  if (tioModule && path.kind == PathKind::DataSlave) return std::nullopt;
  const nx::kit::PeriodFields split = nx::kit::SplitPeriodFields(id.substr(period + 1), 4);
  for (int i = 0; i < 4; ++i) path.fields[i] = nx::kit::LeadingInteger(split.fields[i]);
  path.fields[4] = nx::kit::LeadingInteger(split.rest);
  switch (path.kind) {
    case PathKind::DataSlave:
      if (path.fields != std::array<int, 5>{1, 0, 0, 0, 0}) return std::nullopt;
      break;
    case PathKind::DataMaster:
      if (!RoutingFieldsValid(split, path.fields) || path.fields[4] < 0 || path.fields[4] > 255) return std::nullopt;
      break;
    case PathKind::Unsolicited:
      if (!RoutingFieldsValid(split, path.fields)) return std::nullopt;
      break;
    case PathKind::Slave:
      if (!RoutingFieldsValid(split, path.fields) || path.fields[4] != 0) return std::nullopt;
      break;
  }
  return path;
}

std::u16string FormatRoutingPath(const RoutingPath& path) {
  std::u16string text(kPrefixes[static_cast<int>(path.kind)]);
  for (const int field : path.fields) {
    text += u'.';
    if (field < 0) text += u'-';
    text += nx::kit::DecimalText(static_cast<std::uint64_t>(field < 0 ? -static_cast<std::int64_t>(field) : field));
  }
  return text;
}

bool IsSlavePathId(std::u16string_view id) {
  return (id.size() > 1 && nx::kit::UpperAscii(id[1]) == u'S') || (!id.empty() && nx::kit::UpperAscii(id[0]) == u'U');
}

bool IsUnsolicitedPathId(std::u16string_view id) { return !id.empty() && nx::kit::UpperAscii(id[0]) == u'U'; }

std::optional<std::u16string> SlaveIdToMasterPath(std::u16string_view id) {
  auto path = ParseRoutingPath(id, false, false);
  if (!path || path->kind != PathKind::Slave) return std::nullopt;
  path->kind = PathKind::DataMaster;
  return FormatRoutingPath(*path);
}

}  // namespace nx::modbus_plus
