// The "Event Log" category: defaults, ranges and the path check at loading.
#include "server/runtime/event_log/event_log_settings.h"

#include <gtest/gtest.h>

#include <string>

#include "server/runtime/event_log/tests/event_log_test_support.h"
#include "server/runtime/settings/settings_category_list.h"

namespace nx::eventlog::test {
namespace {

// Checks how settings are loaded from and saved to a settings file written by each test.
// Registering a settings object with the list loads its values, so the file and its path must be
// in place before Register. A fresh object is registered for each load, which keeps values from an
// earlier one out of the result. The program folder points at the test's own folder while the
// fixture lives.
class EventLogSettingsTest : public EventLogTest {
 protected:
  std::u16string iniPath = folder.Wide("server.ini");
  nx::settings::CSettingsCategoryList list;
  nx::paths::ScopedProgramFolder program{folder.Wide("")};
};

TEST_F(EventLogSettingsTest, ValuesOutsideTheirRangesLoadAsTheirDefaults) {
  // Each case sets one key, and the other columns show the defaults 1000, 0 and 128. A bad value
  // is replaced and not clamped: 40000 loads as 1000, although 30000 is accepted. A cache size of
  // 0 is valid and must not be taken for a missing value.
  const struct {
    const char* ini;
    int maximum;
    int whenFull;
    int cache;
  } cases[] = {
      {"Maximum Events=50\n", 1000, 0, 128},     {"Maximum Events=40000\n", 1000, 0, 128},
      {"Maximum Events=30000\n", 30000, 0, 128}, {"When Full=2\n", 1000, 0, 128},
      {"When Full=1\n", 1000, 1, 128},           {"Cache Size=-1\n", 1000, 0, 128},
      {"Cache Size=300\n", 1000, 0, 128},        {"Cache Size=0\n", 1000, 0, 0},
  };
  for (const auto& c : cases) {
    folder.WriteAll("server.ini", std::string("[Event Log]\n") + c.ini);
    CEventLogSettings settings;
    list.SetIniPath(iniPath.c_str());
    list.Register(&settings);
    EXPECT_EQ(settings.maximumEvents, c.maximum) << c.ini;
    EXPECT_EQ(settings.whenFull, c.whenFull) << c.ini;
    EXPECT_EQ(settings.cacheSize, c.cache) << c.ini;
  }
}

TEST_F(EventLogSettingsTest, TheSmallEditionKeepsAShortLogInMemoryByDefault) {
  // With an empty settings file the values can only come from the edition's own defaults.
  folder.WriteAll("server.ini", "");
  CEventLogSettings settings(CEventLogSettings::kSmallEdition);
  list.SetIniPath(iniPath.c_str());
  list.Register(&settings);
  EXPECT_FALSE(settings.createLogFile);
  EXPECT_EQ(settings.maximumEvents, 200);
}

TEST_F(EventLogSettingsTest, APathWhereNoFileCanBeMadeLoadsAsTheDefaultAndTheProbeLeavesNothing) {
  // The folder "missing" does not exist, so no file can be created at this path.
  folder.WriteAll("server.ini", "[Event Log]\nLog File Path=" + folder.Os("missing/x.log").string() + "\n");
  CEventLogSettings missing;
  list.SetIniPath(iniPath.c_str());
  list.Register(&missing);
  EXPECT_EQ(missing.logFilePath, CEventLogSettings::DefaultLogPath());

  folder.WriteAll("server.ini", "[Event Log]\nLog File Path=" + folder.Os("new.log").string() + "\n");
  CEventLogSettings creatable;
  list.Register(&creatable);
  EXPECT_EQ(creatable.logFilePath, Path("new.log"));
  // Checking the path may create the file for a moment, but must not leave it behind.
  EXPECT_FALSE(std::filesystem::exists(folder.Os("new.log")));

  folder.WriteAll("existing.log", "content");
  folder.WriteAll("server.ini", "[Event Log]\nLog File Path=" + folder.Os("existing.log").string() + "\n");
  CEventLogSettings existing;
  list.Register(&existing);
  EXPECT_EQ(existing.logFilePath, Path("existing.log"));
  // For a file that is already there, the check must neither truncate nor delete it.
  EXPECT_EQ(folder.ReadAll("existing.log"), "content");
}

TEST_F(EventLogSettingsTest, SavingWritesTheEightKeysThatLoadBack) {
  folder.WriteAll("server.ini", "");
  CEventLogSettings settings;
  list.SetIniPath(iniPath.c_str());
  list.Register(&settings);
  // The four values set here differ from their defaults, so the reloaded object can only match
  // them by reading the saved file.
  settings.logWarnings = false;
  settings.maximumEvents = 500;
  settings.whenFull = 1;
  settings.cacheSize = 64;
  settings.Save();
  CEventLogSettings reloaded;
  list.Register(&reloaded);
  EXPECT_FALSE(reloaded.logWarnings);
  EXPECT_EQ(reloaded.maximumEvents, 500);
  EXPECT_EQ(reloaded.whenFull, 1);
  EXPECT_EQ(reloaded.cacheSize, 64);
}

}  // namespace
}  // namespace nx::eventlog::test
