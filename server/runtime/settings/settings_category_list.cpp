/*
 * Keeps the registered categories in an array that grows by a fixed step, and builds the settings
 * dialog from it on demand.
 */
#include "server/runtime/settings/settings_category_list.h"

#include <algorithm>
#include <vector>

#include "platform/ui/property_sheet.h"
#include "server/runtime/settings/settings_category.h"
#include "server/runtime/settings/settings_texts.h"

namespace nx::settings {

void CSettingsCategoryList::Register(CSettingsCategory* category) {
  if (m_count == m_capacity) {
    auto grown = std::make_unique<CSettingsCategory*[]>(m_capacity + kGrowBy);
    std::copy_n(m_categories.get(), m_count, grown.get());
    m_categories = std::move(grown);
    m_capacity += kGrowBy;
  }
  m_categories[m_count++] = category;
  // The path must be in place before the load, which reads the file through it.
  category->SetIniPath(&m_iniPath);
  category->Load();
}

void CSettingsCategoryList::ShowSettings(CWnd* parent) {
  // The pages outlive the sheet's window.
  std::vector<std::unique_ptr<CPropertyPage>> pages;
  CPropertySheet sheet(kTextSettingsCaption, parent, 0);
  sheet.m_psh.dwFlags |= PSH_HASHELP;
  for (UINT index = 0; index < m_count; ++index) {
    std::unique_ptr<CPropertyPage> page(m_categories[index]->CreatePropertyPage());
    // A category without a page leaves no gap; the others keep their order in the sheet.
    if (page == nullptr) continue;
    sheet.AddPage(page.get());
    pages.push_back(std::move(page));
  }
  sheet.DoModal();
}

}  // namespace nx::settings
