// A device page of read block sizes: one row per size (the Modbus serial drivers' four: output
// coils, input coils, internal and holding registers; two for devices with one size per kind
// of memory), each an edit with a spin button that steps by the page's step (or the row's own),
// refused by the dialog outside the row's range (or, where the driver says so, stored as the
// nearest value in it) and stored rounded down to the row's multiple where it has one. `DevicePage` is the
// driver's base of its device pages over `Settings` (a CSettingsObjectPage); the settings
// object clamps what is stored.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "common/contract/driver_page_entry.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"

namespace nx::kit::pages {

// A page's templates (wizard form, property form) and help context.
struct PageTemplateIds {
  UINT wizardTemplate;
  UINT propertyTemplate;
  DWORD help;
};

template <class Settings>
struct BlockSizeRow {
  UINT edit;
  UINT spin;
  DWORD Settings::*size;
  DWORD minimum;
  DWORD maximum;
  DWORD multiple = 1;  // a value stored is rounded down to a multiple of this
  UINT spinStep = 0;   // the row's spin button steps by this; 0: by the page's step
};

// What the page does with a value outside its row's range when it is stored: refuses it (the
// dialog's range message, the page stays) or stores the nearest value of the range.
enum class OutOfRange : std::uint8_t { Refuse, Clamp };

template <class DevicePage, class Settings, std::size_t N>
class CBlockSizesPage : public DevicePage {
 public:
  using Rows = std::array<BlockSizeRow<Settings>, N>;

  BOOL OnInitDialog() override {
    for (const BlockSizeRow<Settings>& row : m_rows) {
      if (auto* spin = this->template GetDlgItemAs<CSpinButtonCtrl>(static_cast<int>(row.spin))) {
        spin->SetRange32(static_cast<int>(row.minimum), static_cast<int>(row.maximum));
        UDACCEL step{0, row.spinStep != 0 ? row.spinStep : m_spinStep};
        spin->SetAccel(1, &step);
      }
    }
    return DevicePage::OnInitDialog();
  }

 protected:
  CBlockSizesPage(CDriverPageEntry* entry, const PageTemplateIds& templates, const Rows& rows, UINT spinStep = 8,
                  OutOfRange outOfRange = OutOfRange::Refuse)
      : DevicePage(entry, templates.wizardTemplate, templates.propertyTemplate, templates.help),
        m_rows(rows),
        m_spinStep(spinStep),
        m_outOfRange(outOfRange) {
    for (const BlockSizeRow<Settings>& row : m_rows) this->TrackChanges({}, {row.edit});
  }

  void DoDataExchange(CDataExchange* dx) override {
    for (const BlockSizeRow<Settings>& row : m_rows) {
      DDX_Text(dx, static_cast<int>(row.edit), this->shown_.*row.size);
      if (m_outOfRange == OutOfRange::Refuse) {
        DDV_MinMaxUInt(dx, this->shown_.*row.size, row.minimum, row.maximum);
      } else if (dx->m_bSaveAndValidate) {
        this->shown_.*row.size = std::clamp(this->shown_.*row.size, row.minimum, row.maximum);
      }
      if (dx->m_bSaveAndValidate && row.multiple > 1) this->shown_.*row.size -= this->shown_.*row.size % row.multiple;
    }
  }

  void CopyFields(Settings& stored) const override {
    for (const BlockSizeRow<Settings>& row : m_rows) stored.*row.size = this->shown_.*row.size;
  }

 private:
  const Rows m_rows;
  const UINT m_spinStep;
  const OutOfRange m_outOfRange;
};

}  // namespace nx::kit::pages
