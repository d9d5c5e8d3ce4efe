#include "drivers/ab_pccc/cipnet/pages/channel_page.h"

#include "common/contract/driver_page_entry.h"
#include "drivers/ab_pccc/cipnet/pages/page_ids.h"
#include "drivers/ab_pccc/cipnet/settings/help_file.h"
#include "drivers/vallib_3/services.h"
#include "platform/resources/library.h"
#include "platform/ui/help.h"

namespace nx::cipnet::pages {
namespace {

constexpr DWORD kModulePathLength = 512;

}  // namespace

LRESULT CHelpLinkCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_LBUTTONUP) {
    nx::ui::ShowHelp({m_file, HH_HELP_CONTEXT, m_context});  // a missing help file shows nothing
    return 0;
  }
  return CStatic::WindowProc(message, wParam, lParam);
}

CLogixChannelPage::CLogixChannelPage(CDriverPageEntry* entry)
    : CDriverPropertyPage(entry, kChannelWizard, kChannelWizard, kChannelHelp) {}

BOOL CLogixChannelPage::OnInitDialog() {
  WCHAR module[kModulePathLength] = {};
  GetModuleFileName(FwGetResourceHandle(), module, kModulePathLength);
  m_link.SetTopic(HelpFilePath(module), kChannelHelp);
  m_link.SubclassDlgItem(kHelpLink, this);
  CDriverPropertyPage::OnInitDialog();
  return TRUE;
}

void AssignChannelPage(CDriverPageEntry* entry) {
  if (entry == nullptr || entry->index != 0) return;
  if (entry->wizard == 0) {
    entry->page = nullptr;
    return;
  }
  new CLogixChannelPage(entry);  // the page stores itself in the entry
}

}  // namespace nx::cipnet::pages
