// The categories read from and written to the ini file: defaults, the ranges applied on
// loading, the list's registration and growth.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/property_page.h"
#include "server/model/driver_host/runtime_services.h"
#include "server/runtime/settings/general_settings.h"
#include "server/runtime/settings/tests/settings_test_support.h"
#include "server/runtime/settings/ua_settings.h"
#include "server/runtime/settings/view_settings.h"

namespace nx::settings::test {
namespace {

// One stored section and what a value of the freshly loaded category must be.
struct LoadCase {
  const char* name;
  std::string ini;
  // Runs after the ini text is written and registers its category itself, since registering is
  // what loads it.
  std::function<bool(CSettingsCategoryList&)> holds;
};

// Registers a fresh category (which loads it). The categories live as long as the test
// program, as the list keeps pointing at them.
template <typename Category, typename... Args>
Category& Loaded(CSettingsCategoryList& list, Args&... args) {
  // Each instantiation of the template has its own vector. The elements are held as base pointers;
  // the cast back is exact because the last one was just made as a `Category`.
  static std::vector<std::unique_ptr<CSettingsCategory>> kept;
  kept.push_back(std::make_unique<Category>(args...));
  auto& category = static_cast<Category&>(*kept.back());
  list.Register(&category);
  return category;
}
CGeneralSettings& LoadedGeneral(CSettingsCategoryList& list) { return Loaded<CGeneralSettings>(list); }

// Adds nothing to the fixture; it only gives the table of load cases a suite name of its own.
class LoadRangeTest : public SettingsTest {};

// Each case writes its ini text and loads a fresh category from it, all through the fixture's one
// list. Values just outside a range stand beside values on its edge: a time-out of 2 falls back to
// 10 while 3 is kept, and an MRU count of 17 falls back to 8 while 16 is kept.
TEST_F(LoadRangeTest, StoredValuesAreRangeCheckedOnLoading) {
  // One character more than a string read can return.
  const std::string long255(255, 'x');
  const std::vector<LoadCase> cases = {
      {"missing file gives defaults", "",
       [](auto& l) {
         CGeneralSettings& g = LoadedGeneral(l);
         return g.confirmDelete && g.confirmDisconnect && g.promptSaveChanges && !g.backupProjectOnSave &&
                g.exitOption == 0 && g.exitTimeoutSeconds == 10 && g.mruCount == 8 && g.csvDelimiter == u',' &&
                g.defaultProject.IsEmpty() && g.resolverCacheSeconds == 30 && g.processAffinityMask == 0;
       }},
      {"MRU Count 0", "[General]\nMRU Count=0\n", [](auto& l) { return LoadedGeneral(l).mruCount == 8; }},
      {"MRU Count 17", "[General]\nMRU Count=17\n", [](auto& l) { return LoadedGeneral(l).mruCount == 8; }},
      {"MRU Count 16", "[General]\nMRU Count=16\n", [](auto& l) { return LoadedGeneral(l).mruCount == 16; }},
      {"delimiter |", "[General]\nCSV Delimiter=|\n", [](auto& l) { return LoadedGeneral(l).csvDelimiter == u','; }},
      {"delimiter ,,", "[General]\nCSV Delimiter=,,\n", [](auto& l) { return LoadedGeneral(l).csvDelimiter == u','; }},
      {"delimiter ;", "[General]\nCSV Delimiter=;\n", [](auto& l) { return LoadedGeneral(l).csvDelimiter == u';'; }},
      {"Exit Timeout 2", "[General]\nExit Timeout=2\n",
       [](auto& l) { return LoadedGeneral(l).exitTimeoutSeconds == 10; }},
      {"Exit Timeout 31", "[General]\nExit Timeout=31\n",
       [](auto& l) { return LoadedGeneral(l).exitTimeoutSeconds == 10; }},
      {"Exit Timeout 3", "[General]\nExit Timeout=3\n",
       [](auto& l) { return LoadedGeneral(l).exitTimeoutSeconds == 3; }},
      {"Exit Options 4", "[General]\nExit Options=4\n", [](auto& l) { return LoadedGeneral(l).exitOption == 0; }},
      {"Exit Options -1", "[General]\nExit Options=-1\n", [](auto& l) { return LoadedGeneral(l).exitOption == 0; }},
      {"Exit Options 3", "[General]\nExit Options=3\n", [](auto& l) { return LoadedGeneral(l).exitOption == 3; }},
      {"nonzero flag is set", "[General]\nConfirm Delete=0\nBackup Project On Save=7\n",
       [](auto& l) {
         // Both stored values differ from the defaults, so neither check can pass by falling back:
         // the first flag defaults to on, the second to off.
         CGeneralSettings& g = LoadedGeneral(l);
         return !g.confirmDelete && g.backupProjectOnSave;
       }},
      {"255 characters are cut to 254", "[General]\nDefault Project=" + long255 + "\n",
       [](auto& l) { return LoadedGeneral(l).defaultProject.GetLength() == 254; }},
      {"UA minimum session time-out 1000", "[OPC UA]\nMinSessionTimeout(ms)=1000\n",
       [](auto& l) { return Loaded<CUaSettings>(l, l).GetLimit(u"MinSessionTimeout(ms)") == 5000; }},
      {"UA limits out of range and in range",
       "[OPC UA]\nMinPublishingInterval(ms)=5\nMaxStringLength=0\nMaxAlloc=7\nMaxSessionCount=-1\n",
       [](auto& l) {
         // The stored 5 and 0 are out of range and give the defaults 50 and 65535, while 7 is
         // kept. The stored -1 must come out as 4294967295, its unsigned reading. The queue size
         // is not stored, so 5 is its default, and an unknown key gives 0.
         CUaSettings& ua = Loaded<CUaSettings>(l, l);
         return ua.GetLimit(u"MinPublishingInterval(ms)") == 50 && ua.GetLimit(u"MaxStringLength") == 65535 &&
                ua.GetLimit(u"MaxAlloc") == 7 && ua.GetLimit(u"MaxSessionCount") == 4294967295u &&
                ua.GetLimit(u"MaxRetransmitionQueueSize") == 5 && ua.GetLimit(u"NoSuchLimit") == 0;
       }},
      {"View value 2 is on", "[View]\nHide main window on minimize=2\n",
       [](auto& l) {
         CViewSettings& view = Loaded<CViewSettings>(l);
         return view.hideOnMinimize && !view.hideOnClientStart;
       }},
  };
  for (const LoadCase& c : cases) {
    WriteIni(c.ini);
    // EXPECT lets the loop go on after a failure, so the name is needed to tell which case failed.
    EXPECT_TRUE(c.holds(list)) << c.name;
  }
}

// A minimal category shows the base class's number format with no range or default in the way.
TEST_F(SettingsTest, IntegersAreWrittenUnsigned) {
  class Numbers final : public CSettingsCategory {
   public:
    Numbers() : CSettingsCategory(u"Numbers") {}
    void LoadKeys() override {}
    void SaveKeys() override {
      WriteInt(u"Minus One", -1);
      WriteInt(u"Largest", static_cast<int>(4294967295u));
    }
    CPropertyPage* CreatePropertyPage() override { return nullptr; }
  } numbers;
  // Registering hands over the ini path that the save below writes to; the load it triggers reads
  // nothing here.
  list.Register(&numbers);
  numbers.Save();
  EXPECT_EQ(ReadIni(), "[Numbers]\nMinus One=4294967295\nLargest=4294967295\n");
}

// A save replaces only the keys the category names, so the three keys stored here must still be in
// the file afterwards.
TEST_F(SettingsTest, GeneralSavesItsFirstNineKeysAndLeavesTheHandSetOnes) {
  WriteIni("[General]\nSetProcessAffinityMask=3\nTTL Cache (sec)=60\nSetProcessHighPriority=1\n");
  CGeneralSettings general;
  list.Register(&general);
  EXPECT_EQ(general.processAffinityMask, 3u);
  EXPECT_EQ(general.resolverCacheSeconds, 60u);
  EXPECT_TRUE(general.processHighPriority);
  general.csvDelimiter = u';';
  general.defaultProject = u"projects\\plant.opf";
  general.Save();
  // A second category can get these values only from the file, not from the members set above.
  CGeneralSettings reloaded;
  list.Register(&reloaded);
  EXPECT_EQ(reloaded.csvDelimiter, u';');
  EXPECT_EQ(std::u16string(reloaded.defaultProject), u"projects\\plant.opf");
  // Had the save dropped these two keys, the reload would give the defaults 0 and 30.
  EXPECT_EQ(reloaded.processAffinityMask, 3u);
  EXPECT_EQ(reloaded.resolverCacheSeconds, 60u);
  // Looking for the three lines as one text checks their order as well as their presence.
  EXPECT_NE(ReadIni().find("Confirm Delete=1\nConfirm Disconnect=1\nPrompt Save Changes=1\n"), std::string::npos);
}

// The file asks for the prompt with a 1, but the edition given to the constructor has to win over
// it.
TEST_F(SettingsTest, TheEditionWithoutSavePromptHasNoPromptAndNoPage) {
  WriteIni("[General]\nPrompt Save Changes=1\n");
  CGeneralSettings general(CGeneralSettings::kEditionWithoutSavePrompt);
  list.Register(&general);
  EXPECT_FALSE(general.promptSaveChanges);
  EXPECT_EQ(general.CreatePropertyPage(), nullptr);
}

// The stored 2 is loaded as a plain true and therefore saved as 1. The other key was missing and
// is added with its default, 0.
TEST_F(SettingsTest, ViewSavesFlagsAsZeroOrOne) {
  WriteIni("[View]\nHide main window on minimize=2\n");
  CViewSettings view;
  list.Register(&view);
  view.Save();
  EXPECT_EQ(ReadIni(), "[View]\nHide main window on minimize=1\nHide main window on client start=0\n");
}

TEST_F(SettingsTest, CategoriesRegisterInOrderAndTheArrayGrowsBySixteen) {
  std::vector<std::unique_ptr<CViewSettings>> categories;
  for (int index = 0; index < 17; ++index) {
    categories.push_back(std::make_unique<CViewSettings>());
    list.Register(categories.back().get());
    // Index 15 fills the first 16 entries; index 16 is the first to need the larger array.
    EXPECT_EQ(list.GetCapacity(), index < 16 ? 16u : 32u) << index;
    // Addresses are compared, not texts: each category must point at the list's own string.
    EXPECT_EQ(categories.back()->GetIniPath(), &list.GetIniPath());
  }
  ASSERT_EQ(list.GetCount(), 17u);
  // Checks that the order survived the copy into the larger array. Index 17 equals the count, so
  // it is one past the end and gives null.
  for (UINT index = 0; index < 17; ++index) EXPECT_EQ(list.GetAt(index), categories[index].get());
  EXPECT_EQ(list.GetAt(17), nullptr);
}

TEST_F(SettingsTest, GeneralIsTheOneSourceOfTheOptionsOthersAsk) {
  WriteIni("[General]\nCSV Delimiter=;\nConfirm Delete=0\nTTL Cache (sec)=45\n");
  CGeneralSettings general;
  list.Register(&general);
  nx::model::host::ScopedRuntimeServices installed({nullptr, nullptr, &general});
  // The call returns the source that was installed before. The end of the test puts it back,
  // because `general` is a local and must not stay installed after it is gone.
  nx::widgets::ConfirmDeletionsSource* previous = nx::widgets::InstallConfirmDeletionsSource(&general);
  EXPECT_EQ(nx::model::host::ServerSettings().GetCsvDelimiter(), u';');
  EXPECT_EQ(nx::model::host::ServerSettings().GetResolverCacheSeconds(), 45u);
  EXPECT_FALSE(nx::widgets::ConfirmDeletions());
  // Changed in memory only, with no save or reload, so a source that had copied the flag would
  // still answer false.
  general.confirmDelete = true;
  EXPECT_TRUE(nx::widgets::ConfirmDeletions()) << "read at the time of asking";
  nx::widgets::InstallConfirmDeletionsSource(previous);
}

}  // namespace
}  // namespace nx::settings::test
