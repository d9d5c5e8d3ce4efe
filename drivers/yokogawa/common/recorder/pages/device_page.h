// The recorder drivers' device page: port, data handling, polling interval (10 to 30,000 ms)
// and math start (or math, measuring and recording starts where the driver has them); date origin, date format and
// clock set; the naming of generated tags; the log-in (user name and password, and where the driver has them the user
// ID and function); and the scaling method where the driver has one. It edits a copy of the device's settings, which
// the wizard stores whenever its data are saved and the sheet on OK. The lists' texts and what the driver asks of the
// log-in come with the page's form.
#pragma once

#include <span>

#include "drivers/vallib_3/pages/settings_object_page.h"
#include "drivers/yokogawa/common/recorder/recorder_settings.h"

class CDriverPageEntry;

namespace nx::yokogawa::recorder::pages {

struct RecorderPageForm {
  std::span<const UINT> namingTexts = {};  // the tag namings' texts, in the order of their values
  int userCharacters = 0;                  // the user name's limit on the page (0: none)
  int passwordCharacters = 0;
  std::span<const UINT> scalingTexts = {};   // the scaling methods' texts; none: no scaling method
  std::span<const UINT> functionTexts = {};  // the user functions' texts; none: no user ID and function
  // Where a user name of "admin" is refused (in any case, blanks around it dropped): the
  // message that says so. 0: the name is kept as typed.
  UINT adminRefused = 0;
  // The measuring and recording starts in place of the polling interval.
  bool startActions = false;
};

class CRecorderDevicePage final : public CSettingsObjectPage<CRecorderSettings, RecorderSettings> {
 public:
  CRecorderDevicePage(CDriverPageEntry* entry, const RecorderPageForm& form);

  BOOL OnInitDialog() override;
  LRESULT OnWizardBack() override;
  LRESULT OnWizardNext() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  // The settings shape no running request the page could upset: they are never fixed.
  bool IsInUse() const override { return false; }
  void CopyFields(RecorderSettings& stored) const override { stored = shown_; }

 private:
  void ExchangeUserName(CDataExchange* dx);

  const RecorderPageForm& m_form;
};

// For drv_AssignDevicePropSheet: the page of the entry's index 0 (the entry then owns it); false
// for any other index or an entry without recorder settings.
bool AssignRecorderDevicePage(CDriverPageEntry* entry, const RecorderPageForm& form);

}  // namespace nx::yokogawa::recorder::pages
