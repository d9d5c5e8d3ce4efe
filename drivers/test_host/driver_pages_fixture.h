// Helpers for tests that drive a driver's pages headless: the page entries a server sheet
// would fill, the driver's pages made through its entry point, a property sheet run by a
// script that acts on it by control ID, and a fixture with one device of a driver module
// whose device pages it makes, shows in a property sheet and walks in a wizard.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/contract/driver_page_entry.h"
#include "drivers/test_host/driver_host.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal.h"
#include "platform/ui/property_sheet.h"
#include "platform/ui/user_input.h"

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
  // Asks `assign` for the pages from index 0 until it says there are no more; an index the
  // driver leaves without a page (a page only its wizard shows, say) is passed over.
  DriverPages(const PageRequest& request, const std::function<bool(CDriverPageEntry*)>& assign) {
    for (LONG index = 0; index < kMaxPages; ++index) {
      auto entry = std::make_unique<CDriverPageEntry>();
      entry->index = index;
      entry->channel = request.channel;
      entry->device = request.device;
      entry->customProp = request.customProp;
      entry->wizard = request.wizard ? 1 : 0;
      entry->propertySheet = request.wizard || request.device == nullptr ? 0 : 1;
      entry->previousTemplate = request.previousTemplate;
      entry->nextTemplate = request.nextTemplate;
      if (!assign(entry.get())) break;
      if (entry->page != nullptr) m_entries.push_back(std::move(entry));
    }
  }

  std::vector<CPropertyPage*> Pages() const {
    std::vector<CPropertyPage*> pages;
    for (const auto& entry : m_entries) pages.push_back(entry->page);
    return pages;
  }
  std::vector<UINT> Templates() const {
    std::vector<UINT> templates;
    for (const auto& entry : m_entries) templates.push_back(entry->page->GetTemplateId());
    return templates;
  }

 private:
  static constexpr LONG kMaxPages = 64;  // a driver that never says "no more" still ends
  std::vector<std::unique_ptr<CDriverPageEntry>> m_entries;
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
  for (CPropertyPage* page = wizard.GetActivePage(); page != last && walk.forward.size() < 20;
       page = wizard.GetActivePage()) {
    walk.forward.push_back(page->GetTemplateId());
    EXPECT_TRUE(wizard.GetDlgItem(ID_WIZBACK)->IsWindowEnabled());
    EXPECT_TRUE(wizard.GetDlgItem(ID_WIZNEXT)->IsWindowEnabled());
    if (onPage) onPage(*page);
    wizard.PressButton(PSBTN_NEXT);
  }
  wizard.PressButton(PSBTN_BACK);
  for (CPropertyPage* page = wizard.GetActivePage(); page != first && walk.backward.size() < 20;
       page = wizard.GetActivePage()) {
    walk.backward.push_back(page->GetTemplateId());
    wizard.PressButton(PSBTN_BACK);
  }
  return walk;
}

// The server's wizard pages just before and after a driver's device pages.
inline constexpr UINT kServerPageBefore = 129;
inline constexpr UINT kServerPageAfter = 121;
inline constexpr nx::ui::ControlTemplate kServerControls[] = {{WC_STATIC, 1, u"server", 0, {0, 0, 10, 10}}};
inline constexpr nx::ui::DialogTemplate kServerTemplates[] = {
    {kServerPageBefore, u"New Device - ID", {340, 240}, kServerControls},
    {kServerPageAfter, u"New Device - Summary", {340, 240}, kServerControls}};
inline const nx::ui::DialogTemplateRegistrar kServerTemplateTable{kServerTemplates};

// The driver's pages of the channel, made by its AssignChannelPropSheet; the wizard's lie
// between the server's pages.
inline std::unique_ptr<DriverPages> MakeChannelPages(DriverHost& host, FakeChannel& channel, bool wizard) {
  PageRequest request{&channel, nullptr, channel.CustomProp(), wizard};
  request.previousTemplate = kServerPageBefore;
  request.nextTemplate = kServerPageAfter;
  return std::make_unique<DriverPages>(request, [&host](CDriverPageEntry* entry) {
    host.Entry().AssignChannelPropSheet(entry);
    return entry->page != nullptr;
  });
}

// The driver's pages of the device, made by its AssignDevicePropSheet as the server asks for
// them: for its property sheet, or for the wizard between the server's pages.
inline std::unique_ptr<DriverPages> MakeDevicePages(DriverHost& host, FakeChannel& channel, FakeDevice& device,
                                                    bool wizard) {
  PageRequest request{&channel, &device, device.CustomProp(), wizard};
  if (wizard) {
    request.previousTemplate = kServerPageBefore;
    request.nextTemplate = kServerPageAfter;
  }
  return std::make_unique<DriverPages>(
      request, [&host](CDriverPageEntry* entry) { return host.Entry().AssignDevicePropSheet(entry) != 0; });
}

// The sheet of an object in use: every control of its pages is disabled, and a text put into
// `edit` of `pages[page]` anyway is refused with the framework's in-use message when the sheet
// is applied.
inline void ExpectInUseSheetRefusesChanges(const std::vector<CPropertyPage*>& pages, std::size_t page, UINT edit) {
  nx::ui::ScriptedMessageBoxes boxes;
  RunPropertySheet(pages, [&](CPropertySheet& sheet) {
    ExpectAllControlsDisabled(sheet, pages);
    Show(sheet, pages.at(page)).SetDlgItemText(static_cast<int>(edit), u"changed anyway");
    EXPECT_TRUE(nx::ui::user::Click(sheet, IDOK));
  });
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text, u"Items on this page may not be changed while the driver is processing tags.");
}

// Runs a wizard of the driver's wizard `pages` between the server's pages before and after
// them; `script` acts on it, starting on the page before, and the wizard finishes after it.
inline void RunPagesWizard(
    const std::vector<CPropertyPage*>& pages,
    const std::function<void(CPropertySheet& wizard, CPropertyPage& before, CPropertyPage& after)>& script) {
  CPropertyPage before(kServerPageBefore);
  CPropertyPage after(kServerPageAfter);
  CPropertySheet wizard(u"New");
  wizard.SetWizardMode();
  wizard.AddPage(&before);
  for (CPropertyPage* page : pages) wizard.AddPage(page);
  wizard.AddPage(&after);
  nx::ui::ScriptedDialogs dialogs{[&](CWnd&) {
    script(wizard, before, after);
    wizard.EndDialog(ID_WIZFINISH);
  }};
  wizard.DoModal();
}

// Walks a wizard of the driver's wizard `pages` between the server's pages before and after
// them, forward and back; `onPage` acts on each driver page on the way forward.
inline WizardWalk WalkPagesWizard(const std::vector<CPropertyPage*>& pages,
                                  const std::function<void(CPropertyPage&)>& onPage = {}) {
  WizardWalk walk;
  RunPagesWizard(pages, [&](CPropertySheet& wizard, CPropertyPage& before, CPropertyPage& after) {
    walk = WalkWizard(wizard, &before, &after, onPage);
  });
  return walk;
}

// One device of the driver `module` on a started host, and its device pages.
class DevicePagesFixture : public ::testing::Test {
 protected:
  using SheetScript = std::function<void(CPropertySheet&, const std::vector<CPropertyPage*>&)>;

  explicit DevicePagesFixture(const WCHAR* module) : m_module(module) {}

  // A new host (one at a time) with channel "Channel1" and device "Device1" of the model.
  void OpenDevice(const WCHAR* model) {
    pages_.reset();
    host_.reset();
    host_ = std::make_unique<DriverHost>(m_module);
    ASSERT_TRUE(host_->Start());
    channel_ = &host_->AddChannel(u"Channel1");
    device_ = &channel_->AddDevice(u"Device1", model, 1);
  }

  // The driver's device pages; the wizard's lie between the server's pages.
  std::vector<CPropertyPage*> MakeDevicePages(bool wizard) {
    PageRequest request{channel_, device_, device_->CustomProp(), wizard};
    if (wizard) {
      request.previousTemplate = kServerPageBefore;
      request.nextTemplate = kServerPageAfter;
    }
    pages_ = std::make_unique<DriverPages>(
        request, [this](CDriverPageEntry* entry) { return host_->Entry().AssignDevicePropSheet(entry) != 0; });
    return pages_->Pages();
  }

  // Runs the device's property sheet; `script` acts on it and ends it.
  INT_PTR RunProperties(const SheetScript& script) {
    const std::vector<CPropertyPage*> pages = MakeDevicePages(false);
    return RunPropertySheet(pages, [&](CPropertySheet& sheet) { script(sheet, pages); });
  }

  // Walks the new-device wizard from the server's page before the driver's to the one
  // after and back; `onPage` acts on each driver page on the way forward.
  WizardWalk WalkDeviceWizard(const std::function<void(CPropertyPage&)>& onPage = {}) {
    return WalkPagesWizard(MakeDevicePages(true), onPage);
  }

  // Whether the control is enabled on the page of the sheet that has it, shown first.
  static bool EnabledOnItsPage(CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages, UINT id) {
    for (CPropertyPage* page : pages) {
      if (Show(sheet, page).GetDlgItem(static_cast<int>(id))) return ControlEnabled(*page, id);
    }
    ADD_FAILURE() << "no control " << id;
    return false;
  }

  std::unique_ptr<DriverHost> host_;
  FakeChannel* channel_ = nullptr;
  FakeDevice* device_ = nullptr;
  std::unique_ptr<DriverPages> pages_;  // after the host: pages go first

 private:
  const WCHAR* m_module;
};

}  // namespace nx::driver_test
