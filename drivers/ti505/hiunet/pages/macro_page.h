// The macro pages of a TIWAY channel: "Read Macro Setup" and "Link Macro Setup" in the new-channel
// wizard, which edit the channel's macro lists as they go, and "Macro Setup" in the property
// sheet, which edits a copy of both lists and puts it in place when the sheet applies. Each list
// is a virtual report list the page supplies the cells of; Add, Edit (or a double click) and
// Remove follow the macro rules through the macro dialogs.
#pragma once

#include "drivers/ti505/hiunet/channel_prop.h"
#include "drivers/vallib_3/pages/driver_settings_page.h"
#include "platform/ui/list_ctrl.h"

namespace nx::ti505::tiway_pages {

// One macro list of a page with its buttons.
struct MacroListControls {
  bool link;
  UINT list;
  UINT add;
  UINT edit;
  UINT remove;
};

class CTiwayMacroPage final : public CDriverSettingsPage {
 public:
  CTiwayMacroPage(CDriverPageEntry* entry, UINT templateId);
  ~CTiwayMacroPage() override;

  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  LRESULT OnWizardBack() override;
  LRESULT OnWizardNext() override;

 protected:
  bool IsInUse() const override { return false; }
  void ReloadSettings() override;
  void StoreSettings() override;
  void ApplyControlRules() override;

 private:
  bool Shows(const MacroListControls& controls) const;
  void SetUp(const MacroListControls& controls, CListCtrl& list);
  void OnDisplayInfo(const MacroListControls& controls, NMHDR* header);
  void Add(const MacroListControls& controls);
  void Edit(const MacroListControls& controls);
  void Remove(const MacroListControls& controls);
  int Selected(const MacroListControls& controls);
  void Changed();
  bool ChannelInUse() const;

  CTiwayChannelProp& m_prop;
  UINT m_template;
  TiwayMacroLists m_lists;
  CListCtrl m_readList;
  CListCtrl m_linkList;
};

// The macro page of the wizard's positions 13 and 14 or the sheet's position 5.
CTiwayMacroPage* NewMacroPage(CDriverPageEntry* entry, UINT templateId);

}  // namespace nx::ti505::tiway_pages
