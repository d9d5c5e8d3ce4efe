// The "View" settings category: when the main window hides itself. The application object
// registers it right after "General"; the main window reads the two flags.
#pragma once

#include "server/runtime/settings/settings_category.h"

namespace nx::settings {

class CViewSettings final : public CSettingsCategory {
 public:
  CViewSettings() : CSettingsCategory(u"View") {}

  CPropertyPage* CreatePropertyPage() override;

  // Hide the main window when the server was started for a client; off when the key is
  // missing, as an interactive start should show its window.
  bool hideOnClientStart = false;
  // Hide the main window, leaving the notification-area icon, when it is minimized.
  bool hideOnMinimize = false;

 private:
  void LoadKeys() override;
  void SaveKeys() override;
};

}  // namespace nx::settings
