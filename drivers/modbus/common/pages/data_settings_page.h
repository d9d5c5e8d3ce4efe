// The data access and data encoding settings of a Modbus device, as the drivers' device pages
// show them: the property sheet shows both on one page, the wizard on two. `DevicePage` is the
// driver's base of its device pages (a CSettingsObjectPage over `Settings`); the driver names
// its controls (DataSettingsIds) and the fields of its settings that hold the nine options
// (DataOptionFields), and adds what only it has by overriding and calling these members.
#pragma once

#include <array>
#include <span>
#include <utility>

#include "common/contract/driver_page_entry.h"
#include "drivers/modbus/common/pages/control_ids.h"
#include "drivers/modbus/common/settings_io.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/data_exchange.h"

class CWnd;

namespace nx::modbus_pages {

// Captions the Modicon box "bit 0" with zero-based bits, "bit 1" without.
void ShowModiconCaption(CWnd& page, const DataSettingsIds& ids, bool zeroBasedBits);

template <class DevicePage, class Settings>
class CDataSettingsPage : public DevicePage {
 public:
  enum Parts : unsigned { kAccess = 1, kEncoding = 2, kBoth = kAccess | kEncoding };

 protected:
  // The wizard form `wizardTemplateId` shows `wizardParts`; the property form shows both.
  CDataSettingsPage(CDriverPageEntry* entry, UINT wizardTemplateId, unsigned wizardParts, UINT propertyTemplateId,
                    DWORD helpContext, const DataSettingsIds& ids,
                    const modbus_settings::DataOptionFields<Settings>& fields)
      : DevicePage(entry, wizardTemplateId, propertyTemplateId, helpContext),
        m_parts(entry->wizard ? wizardParts : kBoth),
        m_ids(ids),
        m_zeroBasedBits(fields.zeroBasedBits),
        m_boxes(BoxesOf(ids, fields)) {
    if (Has(kAccess)) {
      this->TrackChanges({ids.zeroBased, ids.maskWrites, ids.function06, ids.function05});
      this->HandleNotification(BN_CLICKED, ids.zeroBasedBits, [this] {
        this->OnControlChanged();
        if (Has(kEncoding)) ShowCaption(this->IsDlgButtonChecked(m_ids.zeroBasedBits) == BST_CHECKED);
      });
    }
    if (Has(kEncoding)) this->TrackChanges({ids.modbusByteOrder, ids.firstWordLow, ids.firstDwordLow, ids.modiconBits});
  }

  void DoDataExchange(CDataExchange* dx) override {
    for (const auto& [id, field] : ShownBoxes()) DDX_Check(dx, static_cast<int>(id), this->shown_.*field);
  }

  void CopyFields(Settings& stored) const override {
    for (const auto& [id, field] : ShownBoxes()) stored.*field = this->shown_.*field;
  }

  // The driver's model rules come first, then the caption follows the zero-based bits.
  void ApplyControlRules() override {
    if (Has(kEncoding)) ShowCaption(this->shown_.*m_zeroBasedBits);
  }

  bool Has(Parts part) const { return (m_parts & part) != 0; }

 private:
  using Box = std::pair<UINT, bool Settings::*>;

  // The check boxes in their dialog order, that of the options.
  static std::array<Box, 9> BoxesOf(const DataSettingsIds& ids,
                                    const modbus_settings::DataOptionFields<Settings>& fields) {
    const UINT controls[] = {ids.zeroBased,       ids.zeroBasedBits, ids.maskWrites,    ids.function06, ids.function05,
                             ids.modbusByteOrder, ids.firstWordLow,  ids.firstDwordLow, ids.modiconBits};
    const auto elements = fields.Elements();
    std::array<Box, 9> boxes{};
    for (std::size_t i = 0; i < boxes.size(); ++i) boxes[i] = {controls[i], elements[i].second};
    return boxes;
  }
  // The check boxes of the parts the page shows.
  std::span<const Box> ShownBoxes() const {
    const std::span<const Box> all(m_boxes);
    constexpr std::size_t kAccessBoxes = modbus_settings::DataOptionFields<Settings>::kAccessOptions;
    if (!Has(kAccess)) return all.subspan(kAccessBoxes);
    return Has(kEncoding) ? all : all.first(kAccessBoxes);
  }
  void ShowCaption(bool zeroBasedBits) { ShowModiconCaption(*this, m_ids, zeroBasedBits); }

  unsigned m_parts;
  DataSettingsIds m_ids;
  bool Settings::*m_zeroBasedBits;
  std::array<Box, 9> m_boxes;
};

}  // namespace nx::modbus_pages
