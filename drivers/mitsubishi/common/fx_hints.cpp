/*
 * Builds the address hints of one device and data type and hands them to the model record. The
 * constructor looks up the device's name and whether it can be written; each public method then
 * fills the caller's format and ends in Add. A format must match the arguments in order and type,
 * as a variadic call doesn't convert them.
 */
#include "drivers/mitsubishi/common/fx_hints.h"

#include "common/contract/model_info.h"

namespace nx::mitsubishi {

FxHintWriter::FxHintWriter(CModelInfo& info, FxDevice device, DATATYPE type)
    : m_info(info), m_type(type), m_writable(!FxDeviceAt(device).readOnly) {
  // The device table's names are plain ASCII, so widening each char gives valid UTF-16.
  for (const char* c = FxDeviceAt(device).name; *c != '\0'; ++c) m_name.push_back(static_cast<char16_t>(*c));
}

void FxHintWriter::Range(const WCHAR* format, int number) {
  CString text;
  text.Format(format, Name(), Name(), number, DataTypeName(m_type));
  Add(text);
}

void FxHintWriter::Fixed(const WCHAR* format) {
  CString text;
  text.Format(format, Name(), Name(), DataTypeName(m_type));
  Add(text);
}

void FxHintWriter::Span(const WCHAR* format, int first, int last) {
  CString text;
  text.Format(format, Name(), first, Name(), last, DataTypeName(m_type));
  Add(text);
}

void FxHintWriter::Texts(const WCHAR* format, int lastShortStart, int longest, int lastLongStart) {
  CString text;
  text.Format(format, Name(), Name(), lastShortStart, Name(), longest, Name(), lastLongStart, longest,
              DataTypeName(m_type));
  Add(text);
}

void FxHintWriter::Add(const CString& text) { m_info.AddHint(text, m_type, m_writable); }

}  // namespace nx::mitsubishi
