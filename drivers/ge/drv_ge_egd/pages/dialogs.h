// The four modal dialogs of the EGD device pages. Each edits a copy of one entry and checks it
// on OK in the order of its controls; a check that fails shows its message, gives its control
// the focus and keeps the dialog open. The exchange dialogs check uniqueness against the other
// exchanges of the page's list (`self` is the index of the one edited, -1 for a new one).
#pragma once

#include <vector>

#include "drivers/ge/drv_ge_egd/device_prop.h"
#include "platform/ui/dialog.h"
#include "platform/ui/filter_edit.h"
#include "platform/ui/resource_module.h"

namespace nx::ge::egd::pages {

class CConsumerExchangeDlg final : public CDialog {
 public:
  CConsumerExchangeDlg(const Consumers& list, int self, const CEgdConsumerExchange& values, CWnd* parent);
  BOOL OnInitDialog() override;
  const CEgdConsumerExchange& Values() const { return m_values; }

 protected:
  void DoDataExchange(CDataExchange* dx) override;

 private:
  const Consumers& m_list;
  int m_self;
  CEgdConsumerExchange m_values;
};

// The consumed address resolves through the alias table stored in `prop` (not a page's copy).
class CProducerExchangeDlg final : public CDialog {
 public:
  CProducerExchangeDlg(CEgdDeviceProp& prop, const Producers& list, int self, const CEgdProducerExchange& values,
                       CWnd* parent);
  BOOL OnInitDialog() override;
  const CEgdProducerExchange& Values() const { return m_values; }

 protected:
  void DoDataExchange(CDataExchange* dx) override;

 private:
  void ShowAddressControl();

  CEgdDeviceProp& m_prop;
  const Producers& m_list;
  int m_self;
  CEgdProducerExchange m_values;
};

class CRangeDlg final : public CDialog {
 public:
  CRangeDlg(const CEgdRange& values, CWnd* parent);
  BOOL OnInitDialog() override;
  const CEgdRange& Values() const { return m_values; }

 protected:
  void DoDataExchange(CDataExchange* dx) override;

 private:
  CEgdRange m_values;
};

class CAliasDlg final : public CDialog {
 public:
  CAliasDlg(const CEgdAlias& values, CWnd* parent);
  BOOL OnInitDialog() override;
  const CEgdAlias& Values() const { return m_values; }

 protected:
  void DoDataExchange(CDataExchange* dx) override;

 private:
  CEgdAlias m_values;
  CCharSetEdit m_nameEdit;
};

// The driver's resource module current for the scope's lifetime: a dialog made and run in it
// takes its template from the driver.
class DriverResources {
 public:
  DriverResources();

 private:
  nx::ui::ScopedResourceModule m_scope;
};

}  // namespace nx::ge::egd::pages
