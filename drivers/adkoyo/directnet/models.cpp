#include "drivers/adkoyo/directnet/models.h"

#include <string>

#include "common/contract/model_info.h"
#include "common/values/datatype.h"
#include "drivers/adkoyo/common/station_models.h"
#include "drivers/adkoyo/directnet/memory_ranges.h"
#include "drivers/kit/text/text_cursor.h"
#include "drivers/protocols/koyo/address_notation.h"
#include "platform/mfc/cstring.h"

namespace nx::directnet {
namespace {

constexpr int kReadWriteHint = 1;

void Add(CModelInfo& info, const CString& text, DATATYPE type) { info.AddHint(text, type, kReadWriteHint); }

// The order in which the bit forms' hints are shown.
constexpr BitForm kBitFormHints[] = {
    BitForm::X,  BitForm::Y, BitForm::IO, BitForm::C,  BitForm::SP, BitForm::T,
    BitForm::CT, BitForm::S, BitForm::SR, BitForm::GX, BitForm::GY,
};

void AddBitFormHints(int model, CModelInfo& info) {
  const WCHAR* boolean = DataTypeName(DATATYPE_BOOLEAN);
  for (const BitForm form : kBitFormHints) {
    // The notation's prefixes come in the order of the bit forms.
    const std::u16string prefix(koyo::kDirectNetNotation.prefixes[static_cast<std::size_t>(form)]);
    for (const ElementRange& range : BitFormRanges(form, model)) {
      CString text;
      const WCHAR* format = form == BitForm::SR ? u"%s%d-%s%d (octal) %s" : u"%s%04d-%s%04d (octal) %s";
      text.Format(format, prefix.c_str(), static_cast<int>(range.low), prefix.c_str(), static_cast<int>(range.high),
                  boolean);
      Add(info, text, DATATYPE_BOOLEAN);
    }
  }
}

// The element number one word below `written`, counted in octal.
int OneWordBelow(std::uint32_t written) {
  std::uint32_t value = 0;
  for (const char c : std::to_string(written)) value = value * 8 + static_cast<std::uint32_t>(c - '0');
  std::uint32_t below = value == 0 ? 0 : value - 1;
  std::uint32_t text = 0, scale = 1;
  for (; below != 0; below /= 8, scale *= 10) text += below % 8 * scale;
  return static_cast<int>(text);
}

void AddVMemoryHints(int model, DATATYPE type, CModelInfo& info) {
  const bool fourBytes = GetDataTypeSize(type) == 4;
  const WCHAR* name = DataTypeName(type);
  for (const ElementRange& block : VMemoryHintBlocks(model)) {
    const int low = static_cast<int>(block.low);
    const int high = fourBytes ? OneWordBelow(block.high) : static_cast<int>(block.high);
    CString text;
    if (type == DATATYPE_BOOLEAN) {
      text.Format(u"%s%05d.0-%s%05d.0...%s%05d.15-%s%05d.15 (octal) %s", u"V", low, u"V", high, u"V", low, u"V", high,
                  name);
      Add(info, text, type);
      continue;
    }
    text.Format(u"%s%05d-%s%05d (octal) %s", u"V", low, u"V", high, name);
    Add(info, text, type);
    text.Format(u"%s%05d-%s%05d [r][c] (octal) %s", u"V", low, u"V", high, name);
    Add(info, text, type);
    const WCHAR* lastBit = type == DATATYPE_WORD || type == DATATYPE_SHORT   ? u"15"
                           : type == DATATYPE_DWORD || type == DATATYPE_LONG ? u"31"
                                                                             : nullptr;
    if (lastBit == nullptr) continue;
    text.Format(u"%s%05d.0-%s%05d.0...%s%05d.%s-%s%05d.%s (octal) %s", u"V", low, u"V", high, u"V", low, lastBit, u"V",
                high, lastBit, name);
    Add(info, text, type);
  }
}

void AddRegisterHints(int model, DATATYPE type, CModelInfo& info) {
  const int half = static_cast<int>(GetDataTypeSize(type)) / 2;
  const int quarter = static_cast<int>(GetDataTypeSize(type)) / 4;
  const bool dl340 = model == kDl340;
  const WCHAR* name = DataTypeName(type);
  auto range = [&](int low, int high) {
    CString text;
    text.Format(u"%s%05d-%s%05d (octal) %s", u"R", low, u"R", high, name);
    Add(info, text, type);
  };
  range(0, 15 - half);
  range(70, 76 - half);
  range(16, 37 - half);
  if (dl340) range(100, 106 - half);
  range(600, 677 - half);
  range(400, 573 - half);
  if (dl340) range(700, 767 - quarter);
  range(574, 577 - quarter);
  if (dl340) range(770, 777 - quarter);
  if (type != DATATYPE_BYTE && type != DATATYPE_CHAR) return;
  CString single;
  single.Format(u"%s77 (octal) %s", u"R", name);
  Add(info, single, type);
  if (!dl340) return;
  single.Format(u"%s107 (octal) %s", u"R", name);
  Add(info, single, type);
}

void AddHints(int model, CModelInfo& info) {
  AddBitFormHints(model, info);
  for (const DATATYPE type : {DATATYPE_BOOLEAN, DATATYPE_WORD, DATATYPE_SHORT, DATATYPE_BCD, DATATYPE_DWORD,
                              DATATYPE_LONG, DATATYPE_FLOAT, DATATYPE_LBCD})
    AddVMemoryHints(model, type, info);
  if (!IsDl305(model)) return;
  for (const DATATYPE type :
       {DATATYPE_BYTE, DATATYPE_CHAR, DATATYPE_WORD, DATATYPE_SHORT, DATATYPE_DWORD, DATATYPE_LONG, DATATYPE_FLOAT})
    AddRegisterHints(model, type, info);
}

}  // namespace

int ModelIndex(std::u16string_view name) { return adkoyo::ModelIndexIn(kModelNames, name); }

std::u16string_view NewModelName(std::u16string_view name) {
  return kit::UpperAscii(name) == u"DL-250" ? kModelNames[kDl250] : name;
}

bool FillModelInfo(int index, CModelInfo& info) {
  if (index < 0 || index >= kModelCount) return false;
  adkoyo::FillStationModel(info, kModelNames[static_cast<std::size_t>(index)]);
  AddHints(index, info);
  return true;
}

}  // namespace nx::directnet
