#include "drivers/ti505/cpnet/models.h"

#include "common/contract/model_info.h"
#include "drivers/kit/text/device_id.h"
#include "drivers/kit/text/text_cursor.h"
#include "drivers/ti505/common/addressing/ethernet_memory_types.h"

namespace nx::ti505 {
namespace {

constexpr std::u16string_view kDefaultDeviceId = u"255.255.255.255";
// Shown under its other name only.
constexpr std::u16string_view kHiddenAlias = u"APSHR";

struct HintRange {
  const WCHAR* format;
  std::uint32_t highest;
};

void AddHint(CModelInfo& info, const EthernetMemoryType& row, const HintRange& range, DATATYPE type) {
  const std::u16string name(row.name);
  CString text;
  text.Format(range.format, name.c_str(), static_cast<int>(row.low), name.c_str(), static_cast<int>(range.highest),
              DataTypeName(type));
  info.AddHint(text, type, !row.readOnly);
}

void AddDrumHints(CModelInfo& info, const EthernetMemoryType& row) {
  const std::u16string name(row.name);
  for (const DATATYPE type : {DATATYPE_WORD, DATATYPE_SHORT}) {
    CString text;
    text.Format(u"%s%05d.%02d-%s%05d.%02d %s", name.c_str(), static_cast<int>(row.low), 1, name.c_str(),
                static_cast<int>(row.high), 16, DataTypeName(type));
    info.AddHint(text, type, !row.readOnly);
  }
}

void AddHints(CModelInfo& info, const EthernetMemoryType& row) {
  if (row.name == kHiddenAlias) return;
  if (IsForceList(row)) {
    const std::u16string name(row.name);
    CString text;
    text.Format(u"%s %s", name.c_str(), DataTypeName(row.defaultType));
    info.AddHint(text, row.defaultType, !row.readOnly);
    return;
  }
  const HintRange whole{u"%s%05d-%s%05d %s", row.high};
  const HintRange wide{u"%s%05d-%s%05d %s", row.high - 1};
  switch (row.defaultType) {
    case DATATYPE_BOOLEAN:
      AddHint(info, row, whole, DATATYPE_BOOLEAN);
      return;
    case DATATYPE_FLOAT:
      AddHint(info, row, whole, DATATYPE_FLOAT);
      return;
    case DATATYPE_WORD:
      if (row.bit == EthernetBitForm::DrumStep) {
        AddDrumHints(info, row);
        return;
      }
      for (const DATATYPE type : {DATATYPE_WORD, DATATYPE_SHORT}) AddHint(info, row, whole, type);
      if (row.code == 1) {
        AddHint(info, row, {u"%s%05d.2H-%s%05d.250H %s", row.high}, DATATYPE_STRING);
        AddHint(info, row, {u"%s%05d.2L-%s%05d.250L %s", row.high}, DATATYPE_STRING);
      }
      if (row.bit == EthernetBitForm::Bit) {
        for (const DATATYPE type : {DATATYPE_WORD, DATATYPE_SHORT})
          AddHint(info, row, {u"%s%05d.00-%s%05d.15 %s", row.high}, type);
      }
      for (const DATATYPE type : {DATATYPE_LONG, DATATYPE_DWORD, DATATYPE_FLOAT}) AddHint(info, row, wide, type);
      return;
    default:  // DWord rows
      AddHint(info, row, whole, row.defaultType);
      if (row.bit == EthernetBitForm::Bit) AddHint(info, row, {u"%s%05d.00-%s%05d.31 %s", row.high}, row.defaultType);
      return;
  }
}

}  // namespace

int EthernetModelIndex(std::u16string_view name) {
  const std::u16string upper = kit::UpperAscii(name);
  for (std::size_t i = 0; i < kEthernetModelNames.size(); ++i) {
    if (kit::UpperAscii(kEthernetModelNames[i]) == upper) return static_cast<int>(i);
  }
  return -1;
}

std::u16string_view NewEthernetModelName(std::u16string_view name) {
  return kit::UpperAscii(name) == kOldEthernetModelName ? kEthernetModelNames[0] : name;
}

bool FillEthernetModelInfo(int index, CModelInfo& info) {
  if (index < 0 || index >= kEthernetModelCount) return false;
  const std::u16string name(kEthernetModelNames[static_cast<std::size_t>(index)]);
  info.SetName(name.c_str());
  info.SetIDType(CModelInfo::IDTYPE_STRING);
  info.SetDefStringID(std::u16string(kDefaultDeviceId).c_str());
  info.SetMaxDevices(kMaxEthernetDevices);
  for (const EthernetMemoryType& row : EthernetMemoryTypes()) AddHints(info, row);
  return true;
}

std::optional<std::uint32_t> EthernetDeviceAddress(std::u16string_view id) {
  const std::size_t first = id.find_first_not_of(u' ');
  if (first == std::u16string_view::npos) return std::nullopt;
  const std::u16string_view trimmed = id.substr(first, id.find_last_not_of(u' ') - first + 1);
  const kit::DottedCheck check =
      kit::CheckDotted(trimmed, {.blanksBeforeParts = false, .blanksAfterParts = false}, true);
  if (check.verdict != kit::Dotted::Valid) return std::nullopt;
  return check.address;
}

}  // namespace nx::ti505
