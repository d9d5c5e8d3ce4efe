// The write optimisation page: the method (changeable only while no client uses the
// channel) and the most writes in a row.
#pragma once

#include "server/ui/channel_sheets/channel_page.h"

namespace nx::ui::channels {

class CWriteOptimizationPage : public CChannelPropertyPage {
 public:
  explicit CWriteOptimizationPage(CChannelPropertySheet& sheet);
  // Shows message 2872 and passes the exception on when the channel refuses the method.
  void OnOK() override;
  BOOL OnSetActive() override;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  LRESULT NextPage() override;
  LRESULT BackPage() override;

 private:
  int m_method = 0;
  int m_maxWrites = 1;
};

}  // namespace nx::ui::channels
