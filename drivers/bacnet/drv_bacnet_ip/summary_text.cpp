#include "drivers/bacnet/drv_bacnet_ip/summary_text.h"

namespace nx::bacnet {

CString SummaryText::Loaded(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

SummaryText& SummaryText::Text(UINT id) {
  m_text += Loaded(id);
  return *this;
}

SummaryText& SummaryText::Named(UINT format, UINT word) {
  const CString text = Loaded(word);
  return Line(format, static_cast<const WCHAR*>(text));
}

SummaryText& SummaryText::Address(UINT format, std::uint32_t address) {
  return Line(format, static_cast<int>(address >> 24), static_cast<int>((address >> 16) & 0xFF),
              static_cast<int>((address >> 8) & 0xFF), static_cast<int>(address & 0xFF));
}

}  // namespace nx::bacnet
