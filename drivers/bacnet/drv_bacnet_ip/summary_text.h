// Lines of a settings summary taken from the driver's string table: each text carries its own
// line ends (and the blank line before it where it has one).
#pragma once

#include <cstdint>

#include "platform/mfc/cstring.h"
#include "platform/win/types.h"

namespace nx::bacnet {

class SummaryText {
 public:
  explicit SummaryText(CString& text) : m_text(text) {}

  SummaryText& Text(UINT id);
  SummaryText& Choice(bool on, UINT onId, UINT offId) { return Text(on ? onId : offId); }
  template <class... Values>
  SummaryText& Line(UINT format, Values... values) {
    m_text.AppendFormat(static_cast<const WCHAR*>(Loaded(format)), values...);
    return *this;
  }
  // A line whose placeholder is the text of `word`.
  SummaryText& Named(UINT format, UINT word);
  // A line of the four octets of an IPv4 address, most significant first.
  SummaryText& Address(UINT format, std::uint32_t address);

 private:
  static CString Loaded(UINT id);

  CString& m_text;
};

}  // namespace nx::bacnet
