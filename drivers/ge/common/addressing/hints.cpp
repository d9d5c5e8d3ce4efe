/*
 * Turns a model's address limits into the range texts shown to a user and adds each one to the
 * given CModelInfo. AddGeAddressHints walks the memory types by number and sends those the model
 * has down either the discrete or the word path, and both paths format their ranges through
 * AddRangeHint. Callers with their own letters, limits or separator enter the same paths with a
 * ready GeHintRange. Symbolic hints and system-variable tags need no model limits.
 */
#include "drivers/ge/common/addressing/hints.h"

#include <string>

#include "common/contract/model_info.h"
#include "platform/mfc/cstring.h"

namespace nx::ge {
namespace {

constexpr const WCHAR* kSymbolicName = u"!<Symbolic Variable Name>";

// Right only for the one- and two-byte types of the discrete hints; a Long would also come back as
// 2.
int SizeOf(DATATYPE type) { return type == DATATYPE_BYTE ? 1 : 2; }

// "<letters><first><block><separator><letters><end><block>[ [r][c]] <type>".
void AddRangeHint(CModelInfo& info, const GeHintRange& range, const std::u16string& block, int end, bool array,
                  DATATYPE type, bool writable) {
  const std::u16string letters(range.letters);
  // Block and separator become part of the format string, so neither may hold a percent sign.
  // Letters R, 1 to 512, as a Word array give "R1-R512 [r][c] Word".
  const std::u16string format =
      u"%s%d" + block + std::u16string(range.separator) + u"%s%d" + block + (array ? u" [r][c] %s" : u" %s");
  CString text;
  text.Format(format.c_str(), letters.c_str(), range.first, letters.c_str(), end, DataTypeName(type));
  info.AddHint(text, type, writable);
}

void AddWordHints(CModelInfo& info, const GeHintRange& range, bool programBlock, bool bitForm) {
  const std::u16string block = programBlock ? u"<subprgm>" : u"";
  // This text is fixed to start at 1 and to use "-", which matches the range defaults that
  // AddGeAddressHints, the one caller able to ask for it, leaves in place.
  if (bitForm) {
    const std::u16string name(range.letters);
    CString text;
    const std::u16string format =
        u"%s1" + block + u".0-%s%d" + block + u".0...%s1" + block + u".15-%s%d" + block + u".15 %s";
    text.Format(format.c_str(), name.c_str(), name.c_str(), range.last, name.c_str(), name.c_str(), range.last,
                DataTypeName(DATATYPE_BOOLEAN));
    info.AddHint(text, DATATYPE_BOOLEAN, true);
  }
  for (const DATATYPE type :
       {DATATYPE_SHORT, DATATYPE_WORD, DATATYPE_LONG, DATATYPE_DWORD, DATATYPE_FLOAT, DATATYPE_BCD, DATATYPE_LBCD}) {
    const bool wide =
        type == DATATYPE_LONG || type == DATATYPE_DWORD || type == DATATYPE_FLOAT || type == DATATYPE_LBCD;
    // A 4-byte value takes two registers: with a limit of 512 the last Long starts at R511.
    const int end = wide ? range.last - 1 : range.last;
    AddRangeHint(info, range, block, end, false, type, true);
    if (type != DATATYPE_BCD && type != DATATYPE_LBCD) AddRangeHint(info, range, block, end, true, type, true);
  }
}

}  // namespace

void AddGeAddressHints(CModelInfo& info, const GeModel& model, const GeGrammar& grammar) {
  // Stops before the system variables, whose Ethernet limit is 0 and not kGeNotAvailable, so the
  // test below would let them through as memory.
  for (int memory = 0; memory < kGeSystemVariable; ++memory) {
    const std::uint16_t limit = model.limits[static_cast<std::size_t>(memory)];
    if (limit == kGeNotAvailable || IsGeStringForm(memory)) continue;
    const GeMemoryType& type = GeMemoryTypeOf(memory);
    const GeHintRange range{.letters = type.letters, .last = limit};
    if (type.memoryClass == GeMemoryClass::Discrete) {
      AddGeDiscreteHints(info, range, !type.readOnly);
    } else {
      AddWordHints(info, range, memory == kGeL, grammar.bitForm);
    }
  }
}

void AddGeDiscreteHints(CModelInfo& info, const GeHintRange& range, bool writable, bool bytes) {
  AddRangeHint(info, range, u"", range.last, false, DATATYPE_BOOLEAN, writable);
  for (const DATATYPE type : {DATATYPE_BYTE, DATATYPE_SHORT, DATATYPE_WORD, DATATYPE_BCD}) {
    if (type == DATATYPE_BYTE && !bytes) continue;
    const int bits = 8 * SizeOf(type);
    // A value needs as many addresses as it has bits: with a limit of 512 the last Word starts at
    // 497 and the last Byte at 505.
    const int end = range.last - bits + 1;
    AddRangeHint(info, range, u"", end, false, type, writable);
    // 32 addresses hold two Words and get the array hint; 16 hold one and do not.
    if (type != DATATYPE_BCD && (range.last - range.first + 1) / bits > 1)
      AddRangeHint(info, range, u"", end, true, type, writable);
  }
}

void AddGeWordHints(CModelInfo& info, const GeHintRange& range) { AddWordHints(info, range, false, false); }

void AddGeSymbolicHints(CModelInfo& info) {
  // Relies on the type codes from String to Float being consecutive; those below Char get no array
  // form.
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
