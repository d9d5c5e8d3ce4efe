/*
 * Edits copies of the two flags, so the settings object changes only when the page is applied; the
 * exchange ties the copies to the check boxes, and a click on either box marks the page modified.
 */
#include "server/runtime/settings/view_settings_page.h"

#include "platform/ui/control_messages.h"
#include "platform/ui/data_exchange.h"
#include "server/runtime/settings/settings_help.h"
#include "server/runtime/settings/view_settings.h"

namespace nx::settings {

CViewSettingsPage::CViewSettingsPage(CViewSettings& settings)
    : CPropertyPage(kTemplate),
      m_settings(settings),
      m_hideOnClientStart(settings.hideOnClientStart),
      m_hideOnMinimize(settings.hideOnMinimize) {
  HandleNotification(BN_CLICKED, kHideOnClientStartBox, [this] { SetModified(TRUE); });
  HandleNotification(BN_CLICKED, kHideOnMinimizeBox, [this] { SetModified(TRUE); });
  OfferHelp(*this, kHelpContext);
}

void CViewSettingsPage::DoDataExchange(CDataExchange* dx) {
  DDX_Check(dx, kHideOnClientStartBox, m_hideOnClientStart);
  DDX_Check(dx, kHideOnMinimizeBox, m_hideOnMinimize);
}

BOOL CViewSettingsPage::OnApply() {
  // Copied before the base call, so the settings already hold the new values when the base class
  // runs.
  m_settings.hideOnClientStart = m_hideOnClientStart;
  m_settings.hideOnMinimize = m_hideOnMinimize;
  return CPropertyPage::OnApply();
}

}  // namespace nx::settings
