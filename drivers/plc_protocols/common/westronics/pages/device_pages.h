// What both Westronics drivers' device pages share, on the kit's device page base
// (kit/pages/device_page_base.h): the float format page, whose check box, in its group, edits
// `Settings::oneBy32`, and the block sizes page's controls.
#pragma once

#include <array>
#include <utility>

#include "drivers/kit/pages/block_sizes_page.h"
#include "drivers/kit/pages/device_page_base.h"
#include "drivers/kit/pages/page_controls.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/data_exchange.h"

namespace nx::westronics::pages {

inline constexpr UINT kOneBy32Check = 1033;

template <class DevicePage, class Settings>
class CFloatFormatPage final : public DevicePage {
 public:
  CFloatFormatPage(CDriverPageEntry* entry, const kit::pages::PageTemplateIds& ids, bool editsInUse)
      : DevicePage(entry, ids.wizardTemplate, ids.propertyTemplate, ids.help, editsInUse) {
    this->TrackChanges({kOneBy32Check});
  }

 protected:
  void DoDataExchange(CDataExchange* dx) override { DDX_Check(dx, kOneBy32Check, this->shown_.oneBy32); }
  void CopyFields(Settings& stored) const override { stored.oneBy32 = this->shown_.oneBy32; }
};

constexpr std::array<ui::ControlTemplate, 2> FloatFormatControls() {
  return {{{WC_BUTTON, 0xFFFF, u"Modbus register configuration", BS_GROUPBOX, {10, 10, 330, 70}},
           {WC_BUTTON, kOneBy32Check, u"&Use 1x32 floating point format", kit::pages::kCheckBox, {20, 32, 320, 52}}}};
}

// The block sizes page: output coils, input coils, internal and holding registers, each an
// (edit, spin button) pair of IDs, with their labels.
using BlockSizeIds = std::array<std::pair<UINT, UINT>, 4>;
constexpr auto BlockSizePageControls(const BlockSizeIds& rows) {
  constexpr std::array<ui::ControlTemplate, 4> kLabels{{
      {WC_STATIC, 0xFFFF, u"Output coils:", 0, {10, 12, 150, 30}},
      {WC_STATIC, 0xFFFF, u"Input coils:", 0, {10, 42, 150, 60}},
      {WC_STATIC, 0xFFFF, u"Internal registers:", 0, {10, 72, 150, 90}},
      {WC_STATIC, 0xFFFF, u"Holding registers:", 0, {10, 102, 150, 120}},
  }};
  return kit::pages::Join(kLabels, kit::pages::BlockSizeControls<4>(rows));
}

}  // namespace nx::westronics::pages
