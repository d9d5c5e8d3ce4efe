// Address hints of Modbus device models: the writer that formats a hint into a model record,
// and the hints that every generic Modbus model offers for its coils and registers.
#pragma once

#include "common/contract/model_info.h"
#include "common/values/datatype.h"
#include "platform/mfc/cstring.h"

namespace nx::modbus_hints {

// The highest address of every area, in the user's numbering from 1.
inline constexpr int kLastAddress = 65536;

// The register types every register area lists, in the order shown.
inline constexpr DATATYPE kRegisterTypes[] = {DATATYPE_SHORT, DATATYPE_WORD, DATATYPE_LONG, DATATYPE_DWORD,
                                              DATATYPE_BCD,   DATATYPE_LBCD, DATATYPE_FLOAT};

// The last address at which a value of `type` still fits below the end of the registers.
int LastAddressFor(DATATYPE type);

class HintWriter {
 public:
  explicit HintWriter(CModelInfo& info) : m_info(info) {}

  // The hint `format` formatted with `args`; `readWrite` tells whether a tag made from it may
  // be written.
  template <typename... Args>
  void Add(DATATYPE type, bool readWrite, const WCHAR* format, const Args&... args) {
    CString text;
    text.Format(format, args...);
    m_info.AddHint(text, type, readWrite);
  }

 private:
  CModelInfo& m_info;
};

// Boolean coils of the area ('0' output coils, writable; '1' input coils) and arrays of them;
// with `groups` also the Word coil groups of 1 to 16 coils.
void AddCoilHints(HintWriter& hints, WCHAR area, bool groups);
// Bits 0 to 15 of the area's registers.
void AddRegisterBitHints(HintWriter& hints, WCHAR area);
// Values of `type` in the area's registers, single and as arrays.
void AddRegisterHints(HintWriter& hints, WCHAR area, DATATYPE type);

}  // namespace nx::modbus_hints
