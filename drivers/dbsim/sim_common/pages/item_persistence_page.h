// CItemPersistencePage: the channel page of the simulation drivers that turns item
// persistence on or off and names its data file. The page works on a copy of the channel
// property's settings taken when it is made and hands them back on Apply (in the new-channel
// wizard whenever it is left, then also marking the channel as new). A checked box needs a
// file name (message 2500), and no other channel of the driver may persist to the same file,
// compared without letter case (message 2501).
//
// The drivers differ in their templates and in the Browse button, which only some have: it
// picks the file with a save-as dialog.
#pragma once

#include "drivers/dbsim/sim_common/channel_prop.h"
#include "drivers/dbsim/sim_common/pages/item_persistence_controls.h"
#include "drivers/vallib_3/pages/driver_property_page.h"
#include "drivers/vallib_3/pages/file_field.h"
#include "platform/mfc/cstring.h"
#include "platform/ui/filter_edit.h"

namespace nx::dbsim {

struct ItemPersistenceForm {
  UINT wizardTemplate;
  UINT propertyTemplate;
  bool browse;  // the page has the Browse button
};

class CItemPersistencePage : public CDriverPropertyPage {
 public:
  CItemPersistencePage(CDriverPageEntry* entry, const ItemPersistenceForm& form);

  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  BOOL OnKillActive() override;
  BOOL OnApply() override;
  // The page is the driver's only one: the wizard goes on to the server pages around it.
  LRESULT OnWizardNext() override { return static_cast<LRESULT>(Entry().nextTemplate); }
  LRESULT OnWizardBack() override { return static_cast<LRESULT>(Entry().previousTemplate); }

 protected:
  void DoDataExchange(CDataExchange* dx) override;

 private:
  void EnableFileControls(bool enable);
  void Browse();
  // Whether another channel of the driver persists to this page's file.
  bool FileUsedByAnotherChannel() const;
  void BringToFront();

  CItemPersistenceProp& m_prop;
  const bool m_browse;
  bool m_enabled;
  CString m_dataFile;
  CCharSetEdit m_fileEdit{IsFileFieldChar};
};

// For drv_AssignChannelPropSheet: makes the page (which the entry then owns) for page
// index 0 of a channel whose property is an item persistence property; nothing otherwise.
void AssignItemPersistencePage(CDriverPageEntry* entry, const ItemPersistenceForm& form);

}  // namespace nx::dbsim
