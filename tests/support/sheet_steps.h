// A test's steps through a property sheet or wizard: press one of its buttons, let the work
// the press posted finish, and see which page shows.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/message_pump.h"
#include "platform/ui/property_sheet.h"
#include "platform/ui/user_input.h"

namespace nx::ui::test {

inline UINT ActiveTemplate(CPropertySheet& sheet) { return sheet.GetActivePage()->GetTemplateId(); }

// Presses the button and lets posted work finish; the template shown then.
inline UINT Press(CPropertySheet& sheet, int button) {
  EXPECT_TRUE(user::Click(sheet, button));
  PumpMessages();
  return ActiveTemplate(sheet);
}

// Presses the button until the page with the template shows (at most `most` presses); the
// templates shown on the way.
inline std::vector<UINT> PressUntil(CPropertySheet& sheet, int button, UINT until, int most = 24) {
  std::vector<UINT> shown;
  for (int step = 0; step < most && ActiveTemplate(sheet) != until; ++step) shown.push_back(Press(sheet, button));
  EXPECT_EQ(ActiveTemplate(sheet), until);
  return shown;
}

}  // namespace nx::ui::test
