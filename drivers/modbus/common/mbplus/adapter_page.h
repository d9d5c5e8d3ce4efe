// The channel page of the drivers on the layer: the adapter card, a list of adapters 0 to 3,
// and the controls of its wizard and property forms. A driver that must refuse an adapter (one
// another channel uses) says so in AdapterFree.
#pragma once

#include <array>

#include "drivers/kit/pages/page_controls.h"
#include "drivers/modbus/common/mbplus/channel_settings.h"
#include "drivers/vallib_3/pages/settings_object_page.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"

namespace nx::mbplus::pages {

struct AdapterPageIds {
  UINT wizard;
  UINT property;
  DWORD help;
  UINT list;
};

class CAdapterPage : public CSettingsObjectPage<CMbpChannelSettings, ChannelSettings> {
 public:
  CAdapterPage(CDriverPageEntry* entry, const AdapterPageIds& ids)
      : CSettingsObjectPage(entry, ids.wizard, ids.property, ids.help), m_list(ids.list) {
    TrackChanges({}, {}, {m_list});
  }

  BOOL OnInitDialog() override {
    if (auto* list = GetDlgItemAs<CComboBox>(m_list)) {
      list->ResetContent();
      for (int adapter = 0; adapter < CMbpChannelSettings::kAdapters; ++adapter) {
        CString text;
        text.Format(u"Adapter %d", adapter);
        list->AddString(text);
      }
    }
    return CSettingsObjectPage::OnInitDialog();
  }
  BOOL OnKillActive() override { return AdapterFree() ? CSettingsObjectPage::OnKillActive() : FALSE; }
  BOOL OnApply() override { return AdapterFree() ? CSettingsObjectPage::OnApply() : FALSE; }
  LRESULT OnWizardNext() override { return WizardStep({}, 1); }
  LRESULT OnWizardBack() override { return WizardStep({}, -1); }

 protected:
  bool IsInUse() const override { return false; }
  void DoDataExchange(CDataExchange* dx) override { DDX_CBIndex(dx, m_list, shown_.adapter); }
  void CopyFields(ChannelSettings& stored) const override { stored.adapter = shown_.adapter; }

  // Whether the adapter chosen may be taken; a refusal chooses the stored one again.
  virtual bool AdapterFree() { return true; }
  // The stored adapter chosen again in the list.
  void ChooseStoredAdapter() {
    shown_.adapter = prop_.GetAdapterNumber();
    if (auto* list = GetDlgItemAs<CComboBox>(m_list)) list->SetCurSel(shown_.adapter);
  }
  UINT ListId() const { return m_list; }

 private:
  UINT m_list;
};

inline constexpr DWORD kAdapterListStyle = CBS_DROPDOWNLIST | WS_TABSTOP | WS_VSCROLL;

// The wizard form: `prompt` above the list.
constexpr std::array<nx::ui::ControlTemplate, 3> AdapterWizardControls(const char16_t* prompt, UINT list) {
  return {{{WC_STATIC, 0xFFFF, prompt, 0, {10, 10, 336, 28}},
           {WC_STATIC, 0xFFFF, u"Adapter number:", 0, {10, 42, 120, 60}},
           {WC_COMBOBOX, list, u"", kAdapterListStyle, {130, 40, 250, 140}}}};
}
// The property form.
constexpr std::array<nx::ui::ControlTemplate, 2> AdapterControls(UINT list) {
  return {{{WC_STATIC, 0xFFFF, u"Adapter number:", 0, {10, 12, 120, 30}},
           {WC_COMBOBOX, list, u"", kAdapterListStyle, {130, 10, 250, 110}}}};
}

}  // namespace nx::mbplus::pages
