/*
 * Checks how the OPC settings classes load and save their ini sections, and how the values edited
 * on a settings page are turned into settings. The fixture gives each test its own ini path; a
 * test writes text there, or leaves the file missing, and sets the path on the object before each
 * Load or Save. The last two tests use no file and go through From and Apply of the page values
 * instead. The two routes treat bad waits differently: a value out of range in the file becomes
 * the default, while one from the page moves to the nearest limit.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "server/opc/opc_compliance_settings.h"
#include "server/opc/opc_da_settings.h"
#include "server/opc/settings_page_values.h"

namespace nx::opc {
namespace {

constexpr CLSID kServer{0x12345678, 0x9ABC, 0xDEF0, {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}};

class OpcSettingsTest : public testing::Test {
 protected:
  void SetUp() override {
    // The test's name is part of the path, so tests in one run do not read each other's files.
    m_path = std::filesystem::temp_directory_path() /
             ("opc_settings_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".ini");
    // Clears what an interrupted run may have left, because one test relies on the file being
    // absent.
    std::filesystem::remove(m_path);
  }
  void TearDown() override { std::filesystem::remove(m_path); }

  // The stream is a temporary, so the file is flushed and closed when the statement ends, before a
  // Load can open it. Earlier content is replaced, not extended.
  void WriteIni(const std::string& text) { std::ofstream(m_path) << text; }
  std::u16string IniPath() const {
    const std::string narrow = m_path.string();
    // Each byte becomes one UTF-16 unit, which is correct for ASCII paths.
    return std::u16string(narrow.begin(), narrow.end());
  }

  std::filesystem::path m_path;
};

// The limits belong to the range: 1000 to 30000 ms for shutdown and 5000 to 60000 ms for
// synchronous requests. One step outside, such as 999 or 30001, loads as 5000, and 4999 or 60001
// as 15000. A negative text is also out of range.
TEST_F(OpcSettingsTest, WaitPeriodsOutsideTheirRangeLoadAsDefaults) {
  const struct {
    const char* shutdown;
    const char* synchronous;
    std::uint32_t shutdownLoaded;
    std::uint32_t synchronousLoaded;
  } cases[] = {
      {"999", "4999", 5000, 15000},    {"1000", "5000", 1000, 5000}, {"30000", "60000", 30000, 60000},
      {"30001", "60001", 5000, 15000}, {"-1", "-1", 5000, 15000},
  };
  for (const auto& c : cases) {
    WriteIni(std::string("[OPC]\nShutdown Wait Period (ms)=") + c.shutdown +
             "\nSynchronous Requests Wait Period (ms)=" + c.synchronous + "\n");
    // A new object for every case keeps a value loaded earlier from passing for a default.
    COpcDaSettings settings(kServer);
    settings.SetIniPath(IniPath());
    settings.Load();
    EXPECT_EQ(settings.GetShutdownWaitPeriod(), c.shutdownLoaded) << c.shutdown;
    EXPECT_EQ(settings.GetSynchronousRequestsWaitPeriod(), c.synchronousLoaded) << c.synchronous;
  }
}

TEST_F(OpcSettingsTest, MissingSectionGivesTheDefaultsAndSaveLoadRoundTrips) {
  COpcDaSettings settings(kServer);
  settings.SetIniPath(IniPath());
  settings.Load();
  EXPECT_TRUE(settings.da10Enabled && settings.da20Enabled && settings.da30Enabled);
  EXPECT_TRUE(settings.showItemHints && settings.allowSystemTagWrites && settings.useDcomSecurity);
  EXPECT_FALSE(settings.showTagProperties || settings.latestCacheTimestamp);
  EXPECT_EQ(settings.ServerClsidText(), u"{12345678-9ABC-DEF0-0123-456789ABCDEF}");

  settings.da20Enabled = false;
  settings.showTagProperties = true;
  settings.SetShutdownWaitPeriod(2000);
  settings.SetIniPath(IniPath());
  settings.Save();
  // Loading into a second object proves that the values came through the file. Each of the three
  // differs from its default, so a Save that wrote nothing would be noticed.
  COpcDaSettings loaded(kServer);
  loaded.SetIniPath(IniPath());
  loaded.Load();
  EXPECT_FALSE(loaded.da20Enabled);
  EXPECT_TRUE(loaded.showTagProperties);
  EXPECT_EQ(loaded.GetShutdownWaitPeriod(), 2000u);
}

// Compliant=1 alone does not make a section compliant: without the options that belong to the set,
// the object loads plain values and reports false. With them present the set takes over, so option
// 1 is off although the file has Ignore Deadband On Cache Returns=1.
TEST_F(OpcSettingsTest, CompliantSectionFixesItsOptions) {
  WriteIni("[OPC Compliance]\nCompliant=1\n");
  COpcComplianceSettings bare;
  bare.SetIniPath(IniPath());
  bare.Load();
  EXPECT_FALSE(bare.IsCompliant());
  EXPECT_EQ(bare.Options(), (ComplianceOptions{true, false, false, false, false, false, false}));

  WriteIni(
      "[OPC Compliance]\nCompliant=1\nIgnore Deadband On Cache Returns=1\n"
      "Enable data type handling required for OPC-DA 2.05A=1\n"
      "Return initial updates for items in a single callback=0\n"
      "Respect language ID set by client when performing data type conversions=1\n");
  COpcComplianceSettings full;
  full.SetIniPath(IniPath());
  full.Load();
  EXPECT_TRUE(full.IsCompliant());
  EXPECT_EQ(full.Options(), (ComplianceOptions{true, false, false, true, false, false, true}));

  full.SetIniPath(IniPath());
  full.Save();
  // Shows that the fixed options, not the contradicting line of the original text, are what Save
  // writes and Load accepts as compliant.
  COpcComplianceSettings again;
  again.SetIniPath(IniPath());
  again.Load();
  EXPECT_TRUE(again.IsCompliant());
  EXPECT_EQ(again.Options(), full.Options());
}

// With no Compliant key every option follows its own key. The rejection of unsupported language
// IDs, on when its key is missing, is turned off here, deadband is turned on, and the five options
// without a key stay off.
TEST_F(OpcSettingsTest, NonCompliantSectionReadsEveryOption) {
  WriteIni("[OPC Compliance]\nIgnore Deadband On Cache Returns=1\nUnsupported Language IDs Rejected=0\n");
  COpcComplianceSettings settings;
  settings.SetIniPath(IniPath());
  settings.Load();
  EXPECT_FALSE(settings.IsCompliant());
  EXPECT_EQ(settings.Options(), (ComplianceOptions{false, true, false, false, false, false, false}));
}

// Seconds are limited to 1 to 30 for shutdown and 5 to 60 for synchronous requests before they
// become milliseconds. The pair -3 and 4 is raised to 1000 and 5000, while 7 and 20 pass through
// as 7000 and 20000.
TEST(OpcSettingsPages, DaPageClampsTheWaits) {
  const struct {
    int shutdown, synchronous;
    std::uint32_t shutdownMs, synchronousMs;
  } cases[] = {{0, 0, 1000, 5000}, {99, 99, 30000, 60000}, {7, 20, 7000, 20000}, {-3, 4, 1000, 5000}};
  for (const auto& c : cases) {
    COpcDaSettings settings(kServer);
    DaPageValues page = DaPageValues::From(settings);
    EXPECT_EQ(page.shutdownSeconds, 5);
    EXPECT_EQ(page.synchronousSeconds, 15);
    page.shutdownSeconds = c.shutdown;
    page.synchronousSeconds = c.synchronous;
    // Index 1 of the flags is the DA 2.0 switch, as the last check of the loop confirms.
    page.flags[1] = false;
    page.Apply(settings);
    EXPECT_EQ(settings.GetShutdownWaitPeriod(), c.shutdownMs);
    EXPECT_EQ(settings.GetSynchronousRequestsWaitPeriod(), c.synchronousMs);
    EXPECT_FALSE(settings.da20Enabled);
  }
}

// Compliance is judged from the options when they are applied, so clearing the box alone changes
// nothing. Setting option 1, which the compliant set has off, is what ends it.
TEST(OpcSettingsPages, CompliantFollowsTheOptionsNotTheBox) {
  COpcComplianceSettings settings;
  CompliancePageValues page = CompliancePageValues::From(settings);
  page.CheckCompliant(true);
  EXPECT_EQ(page.options, kCompliantSet);
  page.Apply(settings);
  EXPECT_TRUE(settings.IsCompliant());

  page.compliantBox = false;  // unchecked without changing an option
  page.Apply(settings);
  EXPECT_TRUE(settings.IsCompliant());

  page.options[1] = true;
  page.Apply(settings);
  EXPECT_FALSE(settings.IsCompliant());
  EXPECT_TRUE(settings.Get(ComplianceOption::kIgnoreDeadbandOnCacheReturns));
}

}  // namespace
}  // namespace nx::opc
