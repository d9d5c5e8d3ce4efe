// What the weather driver's pages share: the texts of the driver's string table, the warning
// boxes, the ZIP code rule, the edits that filter what may be typed, and a wizard page's
// buttons.
#pragma once

#include "platform/mfc/cstring.h"
#include "platform/ui/filter_edit.h"

class CPropertyPage;

namespace nx::weather::pages {

inline constexpr int kMaxIdLength = 256;

CString TextOf(UINT id);
// A message box of text `message` with caption `caption` and the exclamation icon.
void Warn(CWnd* owner, UINT message, UINT caption);
// A ZIP code is exactly five decimal digits.
bool IsValidZipCode(const CString& zip);
// An ID that is empty or longer than the fields take.
bool IsMissingOrTooLong(const CString& id);

// The Service ID edit: letters, digits and the hyphen.
class CServiceIdEdit final : public CFilterEdit {
 protected:
  bool IsValidChar(WCHAR ch) const override;
};

// The station ID edit: letters, digits and the underscore.
class CStationIdEdit final : public CFilterEdit {
 protected:
  bool IsValidChar(WCHAR ch) const override;
};

// A wizard page's Back and Next enabled as it becomes active.
void EnableBackAndNext(CPropertyPage& page);

}  // namespace nx::weather::pages
