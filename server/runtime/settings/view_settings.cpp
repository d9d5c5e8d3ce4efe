/*
 * Loads and saves the two flags that hide the main window as 0 or 1, and creates the page that
 * edits them.
 */
#include "server/runtime/settings/view_settings.h"

#include <mutex>

#include "server/runtime/settings/view_settings_page.h"

namespace nx::settings {
namespace {

constexpr const WCHAR* kHideOnClientStart = u"Hide main window on client start";
constexpr const WCHAR* kHideOnMinimize = u"Hide main window on minimize";

}  // namespace

void CViewSettings::LoadKeys() {
  // A missing value clears this flag, while the next one falls back to what the member already
  // holds.
  hideOnClientStart = ReadInt(kHideOnClientStart, 0) != 0;
  hideOnMinimize = ReadInt(kHideOnMinimize, hideOnMinimize ? 1 : 0) != 0;
}

void CViewSettings::SaveKeys() {
  WriteInt(kHideOnClientStart, hideOnClientStart ? 1 : 0);
  WriteInt(kHideOnMinimize, hideOnMinimize ? 1 : 0);
}

CPropertyPage* CViewSettings::CreatePropertyPage() { return new CViewSettingsPage(*this); }

}  // namespace nx::settings
