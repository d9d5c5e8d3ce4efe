// The FINS serial drivers' device page: the request size, chosen from the driver's sizes and
// fixed while the device is in use. It edits a copy of the settings (a `requestSize` member);
// the wizard stores it when the page is left, the property sheet on OK or Apply.
#pragma once

#include <cstdint>
#include <span>

#include "common/contract/driver_page_entry.h"
#include "drivers/omron_toyopuc_toshiba/common/fins_serial/pages/page_ids.h"
#include "drivers/vallib_3/pages/settings_object_page.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"

namespace nx::omron::serial_pages {

template <class Prop, class Settings>
class CRequestSizePage final : public CSettingsObjectPage<Prop, Settings> {
  using Base = CSettingsObjectPage<Prop, Settings>;

 public:
  CRequestSizePage(CDriverPageEntry* entry, std::span<const std::uint16_t> sizes)
      : Base(entry, kRequestSizeWizard, kRequestSizeProperty, kDeviceHelp), m_sizes(sizes) {
    this->TrackChanges({}, {}, {kRequestSize});
  }

  BOOL OnInitDialog() override {
    if (auto* list = this->template GetDlgItemAs<CComboBox>(kRequestSize)) {
      for (const std::uint16_t size : m_sizes) {
        CString text;
        text.Format(u"%d", static_cast<int>(size));
        list->AddString(text);
      }
    }
    return Base::OnInitDialog();
  }

  // The driver's only wizard page: Back and Next go to the server's pages around it.
  LRESULT OnWizardBack() override { return this->WizardStep(kWizardOrder, -1); }
  LRESULT OnWizardNext() override {
    if (!this->UpdateData(TRUE)) return -1;
    return this->WizardStep(kWizardOrder, 1);
  }

 protected:
  bool IsInUse() const override { return this->prop_.IsInUse(); }

  // A size the list does not hold shows no choice and stays as it is.
  void DoDataExchange(CDataExchange* dx) override {
    int size = -1;
    for (std::size_t i = 0; i < m_sizes.size(); ++i) {
      if (m_sizes[i] == this->shown_.requestSize) size = static_cast<int>(i);
    }
    DDX_CBIndex(dx, static_cast<int>(kRequestSize), size);
    if (dx->m_bSaveAndValidate && size >= 0 && size < static_cast<int>(m_sizes.size())) {
      this->shown_.requestSize = m_sizes[static_cast<std::size_t>(size)];
    }
  }
  void CopyFields(Settings& stored) const override { stored.requestSize = this->shown_.requestSize; }

 private:
  static constexpr UINT kWizardOrder[] = {kRequestSizeWizard};

  const std::span<const std::uint16_t> m_sizes;
};

// The page for the entry's index 0 when its settings are a `Prop`: 1, else 0.
template <class Prop, class Settings>
int AssignRequestSizePage(CDriverPageEntry* entry, std::span<const std::uint16_t> sizes) {
  if (entry == nullptr || entry->index != 0 || dynamic_cast<Prop*>(entry->customProp) == nullptr) return 0;
  new CRequestSizePage<Prop, Settings>(entry, sizes);  // the page stores itself in the entry
  return 1;
}

}  // namespace nx::omron::serial_pages
