// The address hint dialog: lists the address hints of a device's model (in their table's
// order, the first selected) for the user to pick one. OK is enabled only while a hint is
// selected; Help opens the driver's help on the device's model.
#pragma once

#include "platform/mfc/cstring.h"
#include "platform/ui/dialog.h"

class CDevice;

class CAddressHintDialog : public CDialog {
 public:
  explicit CAddressHintDialog(CDevice* device, CWnd* parent = nullptr);

  // The name of the hint chosen with OK.
  const CString& GetHint() const { return m_hint; }

  BOOL OnInitDialog() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;

 private:
  void EnableOk();
  void ShowModelHelp();

  CDevice* m_device;
  CString m_hint;
};
