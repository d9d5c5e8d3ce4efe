#include "drivers/weather_host_tools/drv_weather_feed/pages/page_support.h"

#include <cwctype>

#include "platform/ui/message_box.h"
#include "platform/ui/property_sheet.h"

namespace nx::weather::pages {
namespace {

bool IsLetterOrDigit(WCHAR ch) { return std::iswalnum(static_cast<wint_t>(ch)) != 0; }

}  // namespace

CString TextOf(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

void Warn(CWnd* owner, UINT message, UINT caption) {
  MessageBox(owner != nullptr ? owner->m_hWnd : nullptr, TextOf(message), TextOf(caption), MB_OK | MB_ICONEXCLAMATION);
}

bool IsValidZipCode(const CString& zip) {
  if (zip.GetLength() != 5) return false;
  for (int i = 0; i < zip.GetLength(); ++i) {
    if (zip[i] < u'0' || zip[i] > u'9') return false;
  }
  return true;
}

bool IsMissingOrTooLong(const CString& id) { return id.IsEmpty() || id.GetLength() > kMaxIdLength; }

bool CServiceIdEdit::IsValidChar(WCHAR ch) const { return IsLetterOrDigit(ch) || ch == u'-'; }

bool CStationIdEdit::IsValidChar(WCHAR ch) const { return IsLetterOrDigit(ch) || ch == u'_'; }

void EnableBackAndNext(CPropertyPage& page) {
  if (auto* sheet = dynamic_cast<CPropertySheet*>(page.GetParent())) sheet->SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
}

}  // namespace nx::weather::pages
