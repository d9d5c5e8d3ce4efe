// A category list on an ini file of a fresh folder, for the tests of the categories.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "server/model/driver_host/runtime_services.h"
#include "server/runtime/settings/settings_category_list.h"
#include "tests/support/temp_folder.h"

namespace nx::settings::test {

// The application as far as the settings pages ask: its resource module is the resource file,
// and its main window (none unless given) gets what the pages post to it.
class ResourceApplication final : public nx::model::host::Application {
 public:
  explicit ResourceApplication(HMODULE resources, HWND mainWindow = nullptr)
      : m_resources(resources), m_mainWindow(mainWindow) {}
  HINSTANCE GetInstanceHandle() override { return nullptr; }
  HWND GetMainWindow() override { return m_mainWindow; }
  HMODULE GetResourceModule() override { return m_resources; }
  CString GetHelpFileExtension() override { return CString(u".chm"); }
  CString GetProfilePath() override { return CString(); }
  CHelpwrapBinding* GetHelpwrap() override { return nullptr; }
  CDriverTable* GetDriverTable() override { return nullptr; }
  CTable* GetChannelTable() override { return nullptr; }
  CHostResolver* GetHostResolver() override { return nullptr; }
  void BeginWaitCursor() override {}
  void EndWaitCursor() override {}

 private:
  HMODULE m_resources;
  HWND m_mainWindow;
};

class SettingsTest : public ::testing::Test {
 protected:
  SettingsTest() { list.SetIniPath(ini.c_str()); }

  // Replaces the ini file with `text` (UTF-8 lines).
  void WriteIni(const std::string& text) { folder.WriteAll("server.ini", text); }
  std::string ReadIni() const { return folder.ReadAll("server.ini"); }

  TempFolder folder;
  std::u16string ini = folder.Wide("server.ini");
  CSettingsCategoryList list;
};

}  // namespace nx::settings::test
