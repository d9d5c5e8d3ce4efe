// A category list on an ini file of a fresh folder, for the tests of the categories.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "server/runtime/settings/settings_category_list.h"
#include "tests/support/temp_folder.h"

namespace nx::settings::test {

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
