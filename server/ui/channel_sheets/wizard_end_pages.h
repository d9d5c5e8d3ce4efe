// The wizard's last pages: the summary, whose Finish adds the channel to the table, and the
// return page that sits before the driver's pages and sends the user back past them.
#pragma once

#include "platform/mfc/cstring.h"
#include "server/ui/channel_sheets/channel_page.h"

namespace nx::ui::channels {

class CSummaryPage : public CChannelPropertyPage {
 public:
  explicit CSummaryPage(CChannelPropertySheet& sheet);
  BOOL OnSetActive() override;
  BOOL OnWizardFinish() override;

 protected:
  LRESULT BackPage() override;

 private:
  CString SummaryText();
};

class CReturnPage : public CChannelPropertyPage {
 public:
  explicit CReturnPage(CChannelPropertySheet& sheet);
  BOOL OnSetActive() override;

 protected:
  LRESULT BackPage() override;
};

}  // namespace nx::ui::channels
