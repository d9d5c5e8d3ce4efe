// Helpers for tests that drive a driver's pages headless: the page entries a server sheet
// would fill, the driver's pages made through its entry point, and a property sheet run
// by a script that acts on it by control ID.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "drivers/test_host/driver_host.h"
#include "drivers/vallib_3/pages/driver_page_entry.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/modal.h"
#include "platform/ui/property_sheet.h"

namespace nx::driver_test {

struct PageRequest {
  CChannel* channel = nullptr;
  CDevice* device = nullptr;  // null for channel pages
  CCustomProp* customProp = nullptr;
  bool wizard = false;
  DWORD previousTemplate = 0;
  DWORD nextTemplate = 0;
};

// The entries (owning their pages) of one sheet.
class DriverPages {
 public:
  // Asks `assign` for the pages from index 0 until it makes none.
  DriverPages(const PageRequest& request, const std::function<bool(CDriverPageEntry*)>& assign) {
    for (LONG index = 0;; ++index) {
      auto entry = std::make_unique<CDriverPageEntry>();
      entry->index = index;
      entry->channel = request.channel;
      entry->device = request.device;
      entry->customProp = request.customProp;
      entry->wizard = request.wizard ? 1 : 0;
      entry->propertySheet = request.wizard || request.device == nullptr ? 0 : 1;
      entry->previousTemplate = request.previousTemplate;
      entry->nextTemplate = request.nextTemplate;
      if (!assign(entry.get()) || entry->page == nullptr) break;
      entries_.push_back(std::move(entry));
    }
  }

  std::vector<CPropertyPage*> Pages() const {
    std::vector<CPropertyPage*> pages;
    for (const auto& entry : entries_) pages.push_back(entry->page);
    return pages;
  }
  std::vector<UINT> Templates() const {
    std::vector<UINT> templates;
    for (const auto& entry : entries_) templates.push_back(entry->page->GetTemplateId());
    return templates;
  }

 private:
  std::vector<std::unique_ptr<CDriverPageEntry>> entries_;
};

// Runs a property sheet of the pages; `script` acts on it and ends it.
inline INT_PTR RunPropertySheet(const std::vector<CPropertyPage*>& pages,
                                const std::function<void(CPropertySheet& sheet)>& script) {
  CPropertySheet sheet(u"Properties");
  sheet.m_psh.dwFlags |= PSH_HASHELP;
  for (CPropertyPage* page : pages) sheet.AddPage(page);
  nx::ui::ScriptedDialogs dialogs{[&](CWnd&) { script(sheet); }};
  return sheet.DoModal();
}

// Shows the page in the sheet.
inline CPropertyPage& Show(CPropertySheet& sheet, CPropertyPage* page) {
  EXPECT_TRUE(sheet.SetActivePage(page));
  return *page;
}

inline std::u16string ControlText(CWnd& page, UINT id) {
  CString text;
  page.GetDlgItemText(static_cast<int>(id), text);
  return std::u16string(std::u16string_view(text));
}

inline bool ControlEnabled(CWnd& page, UINT id) {
  CWnd* control = page.GetDlgItem(static_cast<int>(id));
  EXPECT_NE(control, nullptr) << "no control " << id;
  return control != nullptr && control->IsWindowEnabled() != FALSE;
}

inline bool ControlChecked(CWnd& page, UINT id) { return page.IsDlgButtonChecked(static_cast<int>(id)) == BST_CHECKED; }

// Every control of every page disabled, each page shown in turn.
inline void ExpectAllControlsDisabled(CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
  for (CPropertyPage* page : pages) {
    Show(sheet, page);
    for (CWnd* control = page->GetWindow(GW_CHILD); control; control = control->GetNextWindow()) {
      EXPECT_FALSE(control->IsWindowEnabled()) << page->GetTemplateId() << " control " << control->GetDlgCtrlID();
    }
  }
}

// The templates a wizard shows, walking Next from `first` until `last`, then Back until
// `first` again.
struct WizardWalk {
  std::vector<UINT> forward;
  std::vector<UINT> backward;
};

inline WizardWalk WalkWizard(CPropertySheet& wizard, CPropertyPage* first, CPropertyPage* last,
                             const std::function<void(CPropertyPage&)>& onPage = {}) {
  WizardWalk walk;
  EXPECT_TRUE(wizard.SetActivePage(first));
  wizard.PressButton(PSBTN_NEXT);
  for (CPropertyPage* page = wizard.GetActivePage(); page != last && walk.forward.size() < 20; page = wizard.GetActivePage()) {
    walk.forward.push_back(page->GetTemplateId());
    EXPECT_TRUE(wizard.GetDlgItem(ID_WIZBACK)->IsWindowEnabled());
    EXPECT_TRUE(wizard.GetDlgItem(ID_WIZNEXT)->IsWindowEnabled());
    if (onPage) onPage(*page);
    wizard.PressButton(PSBTN_NEXT);
  }
  wizard.PressButton(PSBTN_BACK);
  for (CPropertyPage* page = wizard.GetActivePage(); page != first && walk.backward.size() < 20; page = wizard.GetActivePage()) {
    walk.backward.push_back(page->GetTemplateId());
    wizard.PressButton(PSBTN_BACK);
  }
  return walk;
}

}  // namespace nx::driver_test
