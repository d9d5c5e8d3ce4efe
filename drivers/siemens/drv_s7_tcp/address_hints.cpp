#include "drivers/siemens/drv_s7_tcp/address_hints.h"

#include <cstdio>
#include <string_view>

#include "common/contract/model_info.h"
#include "drivers/siemens/drv_s7_tcp/addresses.h"
#include "drivers/siemens/drv_s7_tcp/models.h"
#include "drivers/siemens/drv_s7_tcp/syntax_table.h"

namespace nx::s7tcp {
namespace {

constexpr DATATYPE kHintTypes[] = {DATATYPE_BOOLEAN, DATATYPE_BYTE,  DATATYPE_CHAR,  DATATYPE_WORD,
                                   DATATYPE_SHORT,   DATATYPE_BCD,   DATATYPE_DWORD, DATATYPE_LONG,
                                   DATATYPE_LBCD,    DATATYPE_FLOAT, DATATYPE_STRING};

constexpr int kMaxDevices = 1024;
constexpr int kDefaultAttempts = 2;
constexpr int kDefaultRequestTimeoutMs = 2000;
constexpr int kMaxInterRequestDelayMs = 30000;
constexpr const WCHAR* kDefaultDeviceId = u"255.255.255.255";

std::string Narrow(std::u16string_view text) { return std::string(text.begin(), text.end()); }

template <class... Args>
std::u16string Format(const char* pattern, Args... args) {
  char text[192];
  std::snprintf(text, sizeof text, pattern, args...);
  const std::string_view narrow(text);
  return std::u16string(narrow.begin(), narrow.end());
}

// Whether a hint offers the type on the row: what the address check takes, with bits only on
// bit rows and strings only on string rows and (outside data blocks) byte and character rows.
bool Offered(const SyntaxRow& row, DATATYPE type, int model) {
  if (!RowTakesType(row, type, model)) return false;
  if (type == DATATYPE_BOOLEAN) return row.nativeType == DATATYPE_BOOLEAN;
  if (type == DATATYPE_STRING) {
    const bool characters = row.nativeType == DATATYPE_BYTE || row.nativeType == DATATYPE_CHAR;
    return row.nativeType == DATATYPE_STRING || (characters && row.memoryClass != MemoryClass::DataBlock);
  }
  return true;
}

void AddLines(std::vector<AddressHint>& hints, const SyntaxRow& row, DATATYPE type) {
  const std::string t1 = Narrow(row.token1);
  const std::string t2 = Narrow(row.token2);
  const std::string t3 = Narrow(row.token3);
  const std::string name = Narrow(std::u16string_view(GetDataTypeName(type)));
  const unsigned last = row.maxOffset;
  const bool bits = row.nativeType == DATATYPE_BOOLEAN;
  const bool text = type == DATATYPE_STRING;
  auto add = [&](std::u16string line) { hints.push_back({std::move(line), type, row.writable}); };
  if (protocols::s7::IsCounterOrTimer(row.memoryClass)) {
    add(Format("%s%02d - %s%02d %s", t1.c_str(), 0, t1.c_str(), last, name.c_str()));
  } else if (row.memoryClass == MemoryClass::DataBlock) {
    const char* b = t1.c_str();
    if (bits) {
      add(Format("%s1,%s%02d%s.0 - %s65535,%s%02d%s.15 %s", b, t2.c_str(), 0, t3.c_str(), b, t2.c_str(), last,
                 t3.c_str(), name.c_str()));
    } else if (text) {
      add(Format("%s1,%s%02d.n - %s65535,%s%02d.n %s", b, t2.c_str(), 0, b, t2.c_str(), last, name.c_str()));
    } else {
      add(Format("%s1,%s%02d%s - %s65535,%s%02d%s %s", b, t2.c_str(), 0, t3.c_str(), b, t2.c_str(), last, t3.c_str(),
                 name.c_str()));
      if (row.arrays) {
        add(Format("%s1,%s%02d%s [r][c] - %s65535,%s%02d%s [r][c] %s", b, t2.c_str(), 0, t3.c_str(), b, t2.c_str(),
                   last, t3.c_str(), name.c_str()));
      }
    }
  } else if (bits) {
    add(Format("%s%02d.0 - %s%02d.7 %s", t1.c_str(), 0, t1.c_str(), last, name.c_str()));
  } else if (text) {
    add(Format("%s%02d.n - %s%02d.n %s", t1.c_str(), 0, t1.c_str(), last, name.c_str()));
  } else {
    add(Format("%s%02d%s - %s%02d%s %s", t1.c_str(), 0, t3.c_str(), t1.c_str(), last, t3.c_str(), name.c_str()));
    if (row.arrays) {
      add(Format("%s%02d%s [r][c] - %s%02d%s [r][c] %s", t1.c_str(), 0, t3.c_str(), t1.c_str(), last, t3.c_str(),
                 name.c_str()));
    }
  }
}

}  // namespace

std::vector<AddressHint> ModelHints(int model) {
  std::vector<AddressHint> hints;
  for (const SyntaxRow& row : SyntaxTable()) {
    if (!row.hint || !FamilyAccepts(row.family, model) || row.mnemonics == MnemonicSet::German) continue;
    for (const DATATYPE type : kHintTypes) {
      if (Offered(row, type, model)) AddLines(hints, row, type);
    }
  }
  return hints;
}

bool FillModelInfo(int model, CModelInfo& info) {
  const std::u16string name(ModelName(model));
  info.SetName(name.c_str());
  info.SetIDType(CModelInfo::IDTYPE_STRING);
  info.SetMaxDevices(kMaxDevices);
  info.SetDefAttempts(kDefaultAttempts);
  info.SetDefRequestTimeout(kDefaultRequestTimeoutMs);
  info.SetMinInterRequestDelayMS(0);
  info.SetMaxInterRequestDelayMS(kMaxInterRequestDelayMs);
  info.SetDefInterRequestDelayMS(0);
  info.SetDefStringID(kDefaultDeviceId);
  for (const AddressHint& hint : ModelHints(model)) info.AddHint(hint.text.c_str(), hint.type, hint.readWrite);
  if (IsDirectS7300Or400(model)) {
    info.AddTag(u"_Rack", DATATYPE_BYTE, true);
    info.AddTag(u"_Slot", DATATYPE_BYTE, true);
  }
  return true;
}

}  // namespace nx::s7tcp
