// The device page base and the two device pages the Honeywell drivers over Modbus TCP share, on
// a driver's device page base (a CDevicePageBase of its settings, whose `port` and
// `firstWordLow` they edit)
// with the driver's template and control IDs: the controller's TCP port (0 to 65535, editable
// while the device is in use), and the word order of 32-bit values. Their control templates
// follow.
#pragma once

#include <array>

#include "drivers/kit/pages/block_sizes_page.h"
#include "drivers/kit/pages/device_page_base.h"
#include "drivers/kit/pages/page_controls.h"
#include "drivers/vallib_3/pages/settings_object_page.h"
#include "platform/ui/data_exchange.h"

namespace nx::hc900::pages {

inline constexpr DWORD kMaxPort = 65535;
inline constexpr int kPortDigits = 5;

// The base of a driver's device pages (kit/pages/device_page_base.h).
template <class Prop, class Settings, const auto& kWizardOrder>
using CDevicePageBase = kit::pages::CDevicePageBase<Prop, Settings, kWizardOrder>;

// DevicePage(entry, wizardTemplate, propertyTemplate, help, editsInUse).
template <class DevicePage, class Settings>
class CPortPage final : public DevicePage {
 public:
  CPortPage(CDriverPageEntry* entry, const kit::pages::PageTemplateIds& ids, UINT portEdit)
      : DevicePage(entry, ids.wizardTemplate, ids.propertyTemplate, ids.help, true), m_portEdit(portEdit) {
    this->TrackChanges({}, {portEdit});
  }
  BOOL OnInitDialog() override {
    kit::pages::LimitEdit(*this, m_portEdit, kPortDigits);
    return DevicePage::OnInitDialog();
  }

 protected:
  void DoDataExchange(CDataExchange* dx) override {
    DDX_Text(dx, m_portEdit, this->shown_.port);
    DDV_MinMaxUInt(dx, this->shown_.port, 0, kMaxPort);
  }
  void CopyFields(Settings& stored) const override { stored.port = this->shown_.port; }

 private:
  const UINT m_portEdit;
};

template <class DevicePage, class Settings>
class CWordOrderPage final : public DevicePage {
 public:
  CWordOrderPage(CDriverPageEntry* entry, const kit::pages::PageTemplateIds& ids, UINT check)
      : DevicePage(entry, ids.wizardTemplate, ids.propertyTemplate, ids.help), m_check(check) {
    this->TrackChanges({check});
  }

 protected:
  void DoDataExchange(CDataExchange* dx) override { DDX_Check(dx, m_check, this->shown_.firstWordLow); }
  void CopyFields(Settings& stored) const override { stored.firstWordLow = this->shown_.firstWordLow; }

 private:
  const UINT m_check;
};

constexpr std::array<ui::ControlTemplate, 2> PortControls(UINT portEdit) {
  return {{{WC_STATIC, 0xFFFF, u"&Port:", 0, {10, 12, 150, 30}},
           {WC_EDIT, portEdit, u"", kit::pages::kNumberEdit, {160, 10, 240, 32}}}};
}

constexpr std::array<ui::ControlTemplate, 3> PortWizardControls(UINT portEdit) {
  return {{{WC_STATIC,
            0xFFFF,
            u"Specify the TCP/IP port of the controller.  Valid ports are 0 to 65535. The default port is 502.",
            0,
            {10, 10, 330, 60}},
           {WC_STATIC, 0xFFFF, u"&Port:", 0, {10, 72, 150, 90}},
           {WC_EDIT, portEdit, u"", kit::pages::kNumberEdit, {160, 70, 240, 92}}}};
}

constexpr std::array<ui::ControlTemplate, 1> WordOrderControls(UINT check) {
  return {
      {{WC_BUTTON, check, u"&First word low in 32 bit data types (Float)", kit::pages::kCheckBox, {10, 10, 330, 30}}}};
}

}  // namespace nx::hc900::pages
