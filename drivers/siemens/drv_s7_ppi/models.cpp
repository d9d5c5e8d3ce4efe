#include "drivers/siemens/drv_s7_ppi/models.h"

#include "common/contract/model_info.h"
#include "drivers/kit/text/text_cursor.h"
#include "drivers/siemens/drv_s7_ppi/channel_prop.h"
#include "platform/text/format.h"

namespace nx::s7ppi {
namespace {

constexpr int kMaxDevices = 127;
constexpr int kDefaultId = 1;

// The highest byte of a value and its highest bit in the byte-addressed areas; no bit hint
// for a Float.
struct Reach {
  int highest;
  int bit;
};
Reach ReachOf(DATATYPE type) {
  switch (type) {
    case DATATYPE_BYTE:
      return {65535, 7};
    case DATATYPE_LONG:
    case DATATYPE_DWORD:
      return {65532, 31};
    case DATATYPE_FLOAT:
      return {65532, -1};
    default:
      return {65534, 15};
  }
}

std::u16string TypeName(int type) { return DataTypeName(static_cast<DATATYPE>(type)); }

void ByteAreaHints(const char16_t* p, bool withString, std::vector<AddressHint>& hints) {
  constexpr DATATYPE kTypes[] = {DATATYPE_BOOLEAN, DATATYPE_BYTE, DATATYPE_WORD, DATATYPE_SHORT,
                                 DATATYPE_DWORD,   DATATYPE_LONG, DATATYPE_FLOAT};
  for (const DATATYPE type : kTypes) {
    const Reach reach = ReachOf(type);
    const std::u16string name = TypeName(type);
    if (reach.bit >= 0) {
      hints.push_back({text::Format(u"%s0.0-%s%d.0...%s0.%d-%s%d.%d %s", p, p, reach.highest, p, reach.bit, p,
                                    reach.highest, reach.bit, name.c_str()),
                       type, true});
    }
    if (type == DATATYPE_BOOLEAN) continue;
    hints.push_back({text::Format(u"%s0-%s%d %s", p, p, reach.highest, name.c_str()), type, true});
    const auto array = static_cast<DATATYPE>(type + kArrayDataTypeOffset);
    hints.push_back({text::Format(u"%s0-%s%d[r][c] %s", p, p, reach.highest, TypeName(array).c_str()), array, true});
  }
  if (withString) {
    hints.push_back({text::Format(u"%s0.1-%s%d.1...%s0.%d-%s%d.%d %s", p, p, 65535, p, 218, p, 65317, 218,
                                  TypeName(DATATYPE_STRING).c_str()),
                     DATATYPE_STRING, true});
  }
}

void ElementAreaHints(const char16_t* p, std::initializer_list<DATATYPE> types, int highest, bool writable,
                      std::vector<AddressHint>& hints) {
  for (const DATATYPE type : types) {
    const std::u16string name = TypeName(type);
    if (type == DATATYPE_BOOLEAN) {
      hints.push_back({text::Format(u"%s0-%s%d %s", p, p, 65535, name.c_str()), type, false});
      continue;
    }
    hints.push_back({text::Format(u"%s0-%s%d %s", p, p, highest, name.c_str()), type, writable});
    const auto array = static_cast<DATATYPE>(type + kArrayDataTypeOffset);
    hints.push_back({text::Format(u"%s0-%s%d[r][c] %s", p, p, highest, TypeName(array).c_str()), array, writable});
  }
}

}  // namespace

int ModelIndex(std::u16string_view name) {
  const std::u16string upper = kit::UpperAscii(name);
  for (int i = 0; i < kModelCount; ++i) {
    if (kit::UpperAscii(kModelNames[static_cast<std::size_t>(i)]) == upper) return i;
  }
  return -1;
}

std::vector<AddressHint> AddressHints() {
  std::vector<AddressHint> hints;
  for (const char16_t* prefix : {u"I", u"Q", u"M", u"SM"}) ByteAreaHints(prefix, false, hints);
  ByteAreaHints(u"V", true, hints);
  ElementAreaHints(u"T", {DATATYPE_BOOLEAN, DATATYPE_DWORD, DATATYPE_LONG}, 65535, true, hints);
  ElementAreaHints(u"C", {DATATYPE_BOOLEAN, DATATYPE_WORD, DATATYPE_SHORT}, 65535, true, hints);
  ElementAreaHints(u"HC", {DATATYPE_DWORD, DATATYPE_LONG}, 65535, false, hints);
  ElementAreaHints(u"AI", {DATATYPE_WORD, DATATYPE_SHORT}, 65534, false, hints);
  ElementAreaHints(u"AQ", {DATATYPE_WORD, DATATYPE_SHORT}, 65534, true, hints);
  return hints;
}

bool FillModelInfo(int index, CModelInfo& info) {
  if (index < 0 || index >= kModelCount) return false;
  const std::u16string name(kModelNames[static_cast<std::size_t>(index)]);
  info.SetName(name.c_str());
  info.SetIDType(CModelInfo::IDTYPE_NUMERIC);
  info.SetNumIDFormat(CModelInfo::IDFORMAT_DECIMAL);
  info.SetMinID(0);
  info.SetMaxID(kMaxStation);
  info.SetDefID(kDefaultId);
  info.SetMaxDevices(kMaxDevices);
  for (const AddressHint& hint : AddressHints()) info.AddHint(hint.text.c_str(), hint.type, hint.readWrite);
  return true;
}

}  // namespace nx::s7ppi
