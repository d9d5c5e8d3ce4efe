// The pages that name a channel and choose its driver: the wizard's name and driver pages
// and the property sheet's general page. A name may not be empty, may not begin with '_'
// and may not be the name of another channel of the table.
#pragma once

#include "platform/mfc/cstring.h"
#include "platform/ui/filter_edit.h"
#include "server/ui/channel_sheets/channel_page.h"

namespace nx::ui::channels {

// The name edit of the name and general pages: refuses '.' and '"'.
class CChannelNameEdit : public CCharSetEdit {
 public:
  CChannelNameEdit() : CCharSetEdit([](WCHAR ch) { return ch != u'.' && ch != u'"'; }) {}
  // Takes over the page's name edit and limits its length.
  void Attach(CWnd& page);
};

class CNamePage : public CChannelPropertyPage {
 public:
  explicit CNamePage(CChannelPropertySheet& sheet);
  void OnOK() override;
  BOOL OnSetActive() override;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  LRESULT NextPage() override;

 private:
  CString m_name;
  CChannelNameEdit m_nameEdit;
};

class CDriverPage : public CChannelPropertyPage {
 public:
  explicit CDriverPage(CChannelPropertySheet& sheet);
  void OnOK() override;
  BOOL OnSetActive() override;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  LRESULT NextPage() override;

 private:
  void OnDriverChosen();

  CString m_driverName;
  bool m_diagnostics = false;
};

class CGeneralPage : public CChannelPropertyPage {
 public:
  explicit CGeneralPage(CChannelPropertySheet& sheet);
  void OnOK() override;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;

 private:
  CString m_name;
  bool m_diagnostics = false;
  CChannelNameEdit m_nameEdit;
};

// Where the wizard goes once the driver is known: the serial page for a serial driver, the
// network adapter page for a channel on Ethernet, else the write optimisation page.
UINT PageAfterDriverChoice(CChannelPropertySheet& sheet);
// The page before the settings pages: the name page with a preset driver, else the driver
// page.
UINT PageBeforeSettings(const CChannelPropertySheet& sheet);
// Back from the Ethernet pages: the serial page for a serial driver, else the page before the
// settings.
UINT SerialOrIdentityPage(CChannelPropertySheet& sheet);
// Back from the network adapter and encapsulation pages: for a serial driver that listens
// for unsolicited data its page, else as SerialOrIdentityPage.
UINT AdapterBackPage(CChannelPropertySheet& sheet);

}  // namespace nx::ui::channels
