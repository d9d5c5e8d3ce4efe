#include "drivers/dbsim/sim_common/register_hints.h"

#include "common/contract/model_info.h"
#include "common/values/datatype.h"
#include "drivers/dbsim/sim_common/register_checks.h"
#include "platform/mfc/cstring.h"

namespace nx::dbsim {
namespace {

constexpr int kLastRegister = 9999;
constexpr int kRegisters = 10000;

constexpr DATATYPE kHintTypes[] = {DATATYPE_CHAR, DATATYPE_BYTE,  DATATYPE_BOOLEAN, DATATYPE_SHORT,
                                   DATATYPE_WORD, DATATYPE_LONG,  DATATYPE_DWORD,   DATATYPE_BCD,
                                   DATATYPE_LBCD, DATATYPE_FLOAT, DATATYPE_DOUBLE};

void AddBitHint(CModelInfo& info, WCHAR letter, int registerWidth, bool readWrite) {
  const WCHAR* format = registerWidth == 2 ? u"%c0.0-%c%d.0...%c0.15-%c%d.15 %s" : u"%c0.0-%c%d.0...%c0.7-%c%d.7 %s";
  CString text;
  text.Format(format, letter, letter, kLastRegister, letter, letter, kLastRegister, DataTypeName(DATATYPE_BOOLEAN));
  info.AddHint(text, DATATYPE_BOOLEAN, readWrite);
}

void AddRangeHints(CModelInfo& info, WCHAR letter, int registerWidth, DATATYPE type, bool readWrite) {
  const int registers = static_cast<int>(GetDataTypeSize(type)) / registerWidth;
  const int last = kRegisters - registers;
  CString text;
  text.Format(u"%c0-%c%d %s", letter, letter, last, DataTypeName(type));
  info.AddHint(text, type, readWrite);
  text.Format(u"%c0-%c%d [r][c] %s", letter, letter, last, DataTypeName(type));
  info.AddHint(text, static_cast<DATATYPE>(type + kArrayDataTypeOffset), readWrite);
}

}  // namespace

void AddRegisterHints(CModelInfo& info, WCHAR letter, int registerWidth, bool withByteTypes, bool readWrite) {
  for (const DATATYPE type : kHintTypes) {
    if (!withByteTypes && (type == DATATYPE_CHAR || type == DATATYPE_BYTE)) continue;
    if (type == DATATYPE_BOOLEAN) {
      AddBitHint(info, letter, registerWidth, readWrite);
    } else {
      AddRangeHints(info, letter, registerWidth, type, readWrite);
    }
  }
}

void AddStringHint(CModelInfo& info) {
  CString text;
  text.Format(u"%c0-%c%d %s", u'S', u'S', kStringRegisterCount - 1, DataTypeName(DATATYPE_STRING));
  info.AddHint(text, DATATYPE_STRING, true);
}

}  // namespace nx::dbsim
