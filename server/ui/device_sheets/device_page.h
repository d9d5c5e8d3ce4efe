// CDevicePropertyPage: the base of every server page of the device property sheet and the
// new-device wizard. It reaches the device, its channel and driver through its sheet,
// answers the Help button with its help topic, and keeps two flags:
//   forward   set by Next, cleared by Back. Pages that validate and store only while the
//             wizard moves forward test it; in the property sheet it stays set, except where
//             a page clears it itself (the encapsulation page of a channel without
//             encapsulation);
//   modified  the page's own record of whether Apply is enabled for it.
#pragma once

#include <initializer_list>

#include "platform/mfc/cstring.h"
#include "platform/ui/property_page.h"
#include "server/ui/device_sheets/driver_property_sheet.h"

namespace nx::ui::devices {

class CDevicePropertyPage : public CPropertyPage {
 public:
  // `helpTopic` 0 opens the default page of the server's help.
  CDevicePropertyPage(CDriverPropertySheet& sheet, UINT templateId, DWORD helpTopic);

  CDriverPropertySheet& Sheet() const { return m_sheet; }
  CDevice* GetDevice() const { return m_sheet.GetDevice(); }
  CChannel* GetChannel() const { return m_sheet.GetChannel(); }
  CDriver* Driver() const { return m_sheet.GetDriver(); }

  LRESULT OnWizardNext() override;
  LRESULT OnWizardBack() override;
  void MarkModified();
  void ClearModified();
  virtual void ShowPageHelp();

 protected:
  BOOL OnInitDialog() override;
  bool IsWizard() const { return m_sheet.IsWizard(); }
  bool MovingForward() const { return m_forward; }
  void SetForward(bool forward) { m_forward = forward; }
  // Controls whose notification of that code marks the page modified.
  void TrackChanges(int code, std::initializer_list<UINT> ids);
  void EnableControl(UINT id, bool enable);
  // In the wizard: Back and Next for the server's settings pages.
  void ShowBackAndNext();

 private:
  CDriverPropertySheet& m_sheet;
  DWORD m_helpTopic;
  bool m_forward = true;
  bool m_modified = true;
};

}  // namespace nx::ui::devices
