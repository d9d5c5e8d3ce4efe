// The "Service" section: its keys, its default project in the program folder.
#include "server/runtime/app/service_settings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "server/runtime/settings/settings_category_list.h"
#include "tests/support/temp_folder.h"

namespace nx::app {
namespace {

TEST(ServiceSettingsTest, KeysAndDefaults) {
  TempFolder folder;
  const std::u16string ini = folder.Wide("nexhost.ini");
  settings::CSettingsCategoryList list;
  list.SetIniPath(ini.c_str());
  CServiceSettings service;
  service.SetProgramFolder(u"/opt/nexhost/");
  list.Register(&service);
  EXPECT_FALSE(service.startAsService);
  EXPECT_EQ(service.defaultProject, CString(u"/opt/nexhost/projects/simdemo.opf"));

  service.startAsService = true;
  service.defaultProject = u"/srv/plant.opf";
  service.Save();
  const std::string text = folder.ReadAll("nexhost.ini");
  EXPECT_NE(text.find("[Service]"), std::string::npos);
  EXPECT_NE(text.find("Start As NT Service=1"), std::string::npos);
  EXPECT_NE(text.find("Default Project=/srv/plant.opf"), std::string::npos);

  folder.WriteAll("nexhost.ini", "[Service]\nStart As NT Service=7\n");
  service.Load();
  EXPECT_TRUE(service.startAsService) << "nonzero reads as on";
  EXPECT_EQ(service.defaultProject, CString(u"/opt/nexhost/projects/simdemo.opf"));
}

}  // namespace
}  // namespace nx::app
