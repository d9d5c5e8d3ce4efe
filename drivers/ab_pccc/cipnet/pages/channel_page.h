// The driver's page in the new-channel wizard: suggestions for the best performance and a link
// into the driver's help file.
#pragma once

#include <string>

#include "drivers/vallib_3/pages/driver_property_page.h"
#include "platform/ui/controls.h"

namespace nx::cipnet::pages {

// A static text that opens a help topic when clicked.
class CHelpLinkCtrl final : public CStatic {
 public:
  void SetTopic(std::u16string file, DWORD context) {
    m_file = std::move(file);
    m_context = context;
  }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  std::u16string m_file;
  DWORD m_context = 0;
};

class CLogixChannelPage final : public CDriverPropertyPage {
 public:
  explicit CLogixChannelPage(CDriverPageEntry* entry);
  BOOL OnInitDialog() override;

 private:
  CHelpLinkCtrl m_link;
};

// Makes the wizard's page for index 0 of the new-channel wizard; none for the property sheet.
void AssignChannelPage(CDriverPageEntry* entry);

}  // namespace nx::cipnet::pages
