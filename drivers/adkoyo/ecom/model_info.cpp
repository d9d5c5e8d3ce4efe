#include "drivers/adkoyo/ecom/model_info.h"

#include <array>

#include "common/contract/model_info.h"
#include "common/values/datatype.h"
#include "drivers/adkoyo/ecom/device_id.h"
#include "drivers/adkoyo/ecom/models.h"
#include "drivers/protocols/koyo/address_notation.h"
#include "platform/mfc/cstring.h"

namespace nx::ecom {
namespace {

constexpr int kMaxDevices = 1024;

// The order in which the bit areas' hints are shown.
constexpr std::array<BitArea, kBitAreaCount> kAreaHints{BitArea::X,  BitArea::Y, BitArea::C,  BitArea::SP, BitArea::T,
                                                        BitArea::CT, BitArea::S, BitArea::GX, BitArea::GY};

constexpr std::array<DATATYPE, 7> kWordTypes{DATATYPE_WORD,  DATATYPE_SHORT, DATATYPE_BCD,  DATATYPE_LBCD,
                                             DATATYPE_DWORD, DATATYPE_LONG,  DATATYPE_FLOAT};

void Add(CModelInfo& info, const CString& text, DATATYPE type) { info.AddHint(text, type, true); }

void AddBitAreaHints(int model, CModelInfo& info) {
  const WCHAR* boolean = DataTypeName(DATATYPE_BOOLEAN);
  for (const BitArea area : kAreaHints) {
    // The notation's prefixes come in the order of the bit areas.
    const std::u16string prefix(koyo::kEcomNotation.prefixes[static_cast<std::size_t>(area)]);
    for (const OctalRange& range : BitAreaRanges(model, area)) {
      CString text;
      text.Format(u"%s%o-%o (octal) %s", prefix.c_str(), range.low, range.high, boolean);
      Add(info, text, DATATYPE_BOOLEAN);
    }
  }
}

// Four-byte values end a word before the region does.
void AddWordHints(int model, DATATYPE type, CModelInfo& info) {
  const WCHAR* name = DataTypeName(type);
  const unsigned last = GetDataTypeSize(type) == 4 ? 1 : 0;
  for (const OctalRange& region : VMemoryRegions(model)) {
    CString text;
    text.Format(u"%s%o-%o (octal) %s", u"V", region.low, region.high - last, name);
    Add(info, text, type);
  }
  for (const OctalRange& region : VMemoryRegions(model)) {
    if (!region.block) continue;
    CString text;
    text.Format(u"%s%o-%o [r][c] (octal) %s", u"V", region.low, region.high - last, name);
    Add(info, text, type);
  }
}

void AddStringHints(int model, CModelInfo& info) {
  const WCHAR* name = DataTypeName(DATATYPE_STRING);
  for (const WCHAR order : {u'H', u'L'}) {
    for (const OctalRange& region : VMemoryRegions(model)) {
      if (!region.block) continue;
      CString text;
      text.Format(u"%s%o.%d%c-%o.%d%c (octal) %s", u"V", region.low, 2, order, region.high, 126, order, name);
      Add(info, text, DATATYPE_STRING);
    }
  }
}

}  // namespace

bool FillModelInfo(int index, CModelInfo& info) {
  if (index < 0 || index >= kModelCount) return false;
  const std::u16string name(kModelNames[static_cast<std::size_t>(index)]);
  info.SetName(name.c_str());
  info.SetIDType(CModelInfo::IDTYPE_STRING);
  info.SetDefStringID(kDefaultDeviceId);
  info.SetMaxDevices(kMaxDevices);
  AddBitAreaHints(index, info);
  for (const DATATYPE type : kWordTypes) AddWordHints(index, type, info);
  AddStringHints(index, info);
  return true;
}

}  // namespace nx::ecom
