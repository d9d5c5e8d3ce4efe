// The address hints of the FX drivers' models: the lines of one device for one data type, as
// the model record lists them ("X0-X377 (Octal) Boolean", "C200-C255 DWord",
// "DSL0.2-DSL7998.2...DSL0.64-DSL7967.64 String"); read-only for the devices that are.
#pragma once

#include <string>

#include "common/values/datatype.h"
#include "drivers/mitsubishi/common/fx_models.h"
#include "platform/mfc/cstring.h"
#include "platform/win/types.h"

class CModelInfo;

namespace nx::mitsubishi {

class FxHintWriter {
 public:
  FxHintWriter(CModelInfo& info, FxDevice device, DATATYPE type);

  // "%s0-%s%d %s": the name twice, a number, the type.
  void Range(const WCHAR* format, int number);
  // "%s235-%s254 %s": the name twice and the type.
  void Fixed(const WCHAR* format);
  // "%s%d-%s%d %s": the name and a number, twice, then the type.
  void Span(const WCHAR* format, int first, int last);
  // "%sSL0.2-%sSL%d.2...%sSL0.%d-%sSL%d.%d %s": the name twice and the last start of the
  // shortest text, the name and the longest length, the name, the last start of the longest
  // text and its length, then the type.
  void Texts(const WCHAR* format, int lastShortStart, int longest, int lastLongStart);

 private:
  const WCHAR* Name() const { return m_name.c_str(); }
  void Add(const CString& text);

  CModelInfo& m_info;
  std::u16string m_name;
  DATATYPE m_type;
  bool m_writable;
};

}  // namespace nx::mitsubishi
