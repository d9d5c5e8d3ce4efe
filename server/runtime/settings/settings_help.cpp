/*
 * Marks a page as having help and ties its IDHELP command to a topic captured by value.
 */
#include "server/runtime/settings/settings_help.h"

#include "platform/ui/help.h"
#include "server/model/dialogs/dialog_services.h"

namespace nx::settings {

void OfferHelp(CPropertyPage& page, DWORD helpContext) {
  page.m_psp.dwFlags |= PSP_HASHELP;
  page.HandleCommand(IDHELP, [helpContext] { nx::model::Dialogs().WinHelp(helpContext, HELP_CONTEXT); });
}

}  // namespace nx::settings
