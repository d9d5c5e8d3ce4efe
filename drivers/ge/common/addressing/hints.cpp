#include "drivers/ge/common/addressing/hints.h"

#include <string>

#include "common/contract/model_info.h"
#include "platform/mfc/cstring.h"

namespace nx::ge {
namespace {

constexpr const WCHAR* kSymbolicName = u"!<Symbolic Variable Name>";

int SizeOf(DATATYPE type) { return type == DATATYPE_BYTE ? 1 : 2; }

void AddDiscreteHints(CModelInfo& info, const std::u16string& name, int max, bool writable) {
  const auto add = [&](const WCHAR* format, int end, DATATYPE type) {
    CString text;
    text.Format(format, name.c_str(), name.c_str(), end, DataTypeName(type));
    info.AddHint(text, type, writable);
  };
  add(u"%s1-%s%d %s", max, DATATYPE_BOOLEAN);
  for (const DATATYPE type : {DATATYPE_BYTE, DATATYPE_SHORT, DATATYPE_WORD, DATATYPE_BCD}) {
    const int bits = 8 * SizeOf(type);
    add(u"%s1-%s%d %s", max - bits + 1, type);
    if (type != DATATYPE_BCD && max / bits > 1) add(u"%s1-%s%d [r][c] %s", max - bits + 1, type);
  }
}

void AddWordHints(CModelInfo& info, const std::u16string& name, int max, bool programBlock, bool bitForm) {
  const std::u16string block = programBlock ? u"<subprgm>" : u"";
  const auto add = [&](const std::u16string& format, int end, DATATYPE type) {
    CString text;
    text.Format(format.c_str(), name.c_str(), name.c_str(), end, DataTypeName(type));
    info.AddHint(text, type, true);
  };
  if (bitForm) {
    CString text;
    const std::u16string format =
        u"%s1" + block + u".0-%s%d" + block + u".0...%s1" + block + u".15-%s%d" + block + u".15 %s";
    text.Format(format.c_str(), name.c_str(), name.c_str(), max, name.c_str(), name.c_str(), max,
                DataTypeName(DATATYPE_BOOLEAN));
    info.AddHint(text, DATATYPE_BOOLEAN, true);
  }
  for (const DATATYPE type :
       {DATATYPE_SHORT, DATATYPE_WORD, DATATYPE_LONG, DATATYPE_DWORD, DATATYPE_FLOAT, DATATYPE_BCD, DATATYPE_LBCD}) {
    const bool wide =
        type == DATATYPE_LONG || type == DATATYPE_DWORD || type == DATATYPE_FLOAT || type == DATATYPE_LBCD;
    const int end = wide ? max - 1 : max;
    add(u"%s1" + block + u"-%s%d" + block + u" %s", end, type);
    if (type != DATATYPE_BCD && type != DATATYPE_LBCD)
      add(u"%s1" + block + u"-%s%d" + block + u" [r][c] %s", end, type);
  }
}

}  // namespace

void AddGeAddressHints(CModelInfo& info, const GeModel& model, const GeGrammar& grammar) {
  for (int memory = 0; memory < kGeSystemVariable; ++memory) {
    const std::uint16_t limit = model.limits[static_cast<std::size_t>(memory)];
    if (limit == kGeNotAvailable || IsGeStringForm(memory)) continue;
    const GeMemoryType& type = GeMemoryTypeOf(memory);
    const std::u16string name(type.letters);
    if (type.memoryClass == GeMemoryClass::Discrete) {
      AddDiscreteHints(info, name, limit, !type.readOnly);
    } else {
      AddWordHints(info, name, limit, memory == kGeL, grammar.bitForm);
    }
  }
}

void AddGeSymbolicHints(CModelInfo& info) {
  for (int code = DATATYPE_STRING; code <= DATATYPE_FLOAT; ++code) {
    const auto type = static_cast<DATATYPE>(code);
    CString text;
    text.Format(u"%s %s", kSymbolicName, DataTypeName(type));
    info.AddHint(text, type, true);
    if (code >= DATATYPE_CHAR) {
      text.Format(u"%s [r][c] %s", kSymbolicName, DataTypeName(type));
      info.AddHint(text, type, true);
    }
  }
}

void AddGeSystemVariableTags(CModelInfo& info) {
  for (const GeSystemVariable& variable : GeSystemVariables()) {
    const std::u16string name(variable.name);
    info.AddTag(name.c_str(), variable.dataType, false);
  }
}

}  // namespace nx::ge
