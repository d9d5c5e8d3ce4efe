/*
 * Checks that string lookup keeps each module's texts apart, using the probe library and two
 * tables registered by the test program itself. Those two register during static initialization,
 * before a test runs, and a third is registered and withdrawn inside one test. Lookups before,
 * during and after that show that the set of served texts follows the registrations.
 */
#include "platform/resources/string_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <optional>
#include <vector>

#include "platform/resources/tests/probe_exports.h"
#include "platform/resources/tests/probe_module.h"

namespace {

using nx::resources::LoadString;
using nx::resources::LoadStringOrPlaceholder;
using nx::resources::StringEntry;
using nx::resources::StringTableRegistrar;

// The test program's own tables: two of them, the first registered wins for a shared ID.
constexpr StringEntry kProgramStrings[] = {{1, u"Program text"}};
constexpr StringEntry kMoreProgramStrings[] = {{2, u"Second table"}, {1, u"Shadowed"}};
// Objects in one source file are constructed in the order they are written, so this table
// registers first and ID 1 gives "Program text". Swapping the two lines would give "Shadowed".
const StringTableRegistrar kProgramTable{kProgramStrings};
const StringTableRegistrar kMoreProgramTable{kMoreProgramStrings};

using StringTableTest = ProbeModuleTest;

TEST_F(StringTableTest, EachModuleServesItsOwnTexts) {
  EXPECT_EQ(LoadString(probe_, kProbeFailureTextId), u"Driver failed to initialize.");
  // ID 1 exists only in the program's tables, so a miss here shows that a lookup does not fall
  // through from one module to another.
  EXPECT_EQ(LoadString(probe_, 1), std::nullopt);
  EXPECT_EQ(LoadString(nullptr, 1), u"Program text");
  EXPECT_EQ(LoadString(GetModuleHandle(nullptr), 2), u"Second table");
  EXPECT_EQ(LoadString(nullptr, kProbeFailureTextId), std::nullopt);
}

TEST(StringTableIndex, ATableRegisteredLaterServesItsTextsUntilItIsWithdrawn) {
  // Out of ID order, with an ID given twice in the table and one the program's tables have.
  static constexpr StringEntry kLater[] = {{930, u"nine thirty"},
                                           {910, u"nine ten"},
                                           {920, u"nine twenty"},
                                           {910, u"nine ten again"},
                                           {1, u"Not the program's"}};
  EXPECT_EQ(LoadString(nullptr, 1), u"Program text");  // the program's index is built now
  // This miss comes before the table exists. The same ID must be found after registration, so an
  // index that is not refreshed fails the test.
  EXPECT_EQ(LoadString(nullptr, 910), std::nullopt);
  {
    // The registrar finds its module from its own address: its storage is the test program's.
    static std::optional<StringTableRegistrar> later;
    // Registration happens at this call and not at startup. kLater is static too, so it outlasts
    // the registrar.
    later.emplace(kLater);
    struct Case {
      UINT id;
      std::optional<std::u16string> text;
    };
    // 910 occurs twice in kLater and its first text wins. ID 1 keeps the text of the table
    // registered earlier. 915 lies between two IDs that exist, so a search that settles for a
    // neighbour would fail.
    const Case cases[] = {{910, u"nine ten"},   {920, u"nine twenty"}, {930, u"nine thirty"},
                          {1, u"Program text"}, {2, u"Second table"},  {915, std::nullopt}};
    for (const Case& c : cases) EXPECT_EQ(LoadString(nullptr, c.id), c.text) << c.id;
    const std::vector<UINT> listed = nx::resources::ListStringIds(nullptr);
    // The five IDs must appear as one unbroken run, with the repeated 910 and the shadowed 1
    // included, so the list is neither sorted nor stripped of duplicates.
    const UINT tableOrder[] = {930, 910, 920, 910, 1};
    EXPECT_NE(std::search(listed.begin(), listed.end(), std::begin(tableOrder), std::end(tableOrder)), listed.end())
        << "listing keeps the table's own order";
    // Destroying the registrar withdraws its table, while the program's own tables must go on
    // answering.
    later.reset();
  }
  EXPECT_EQ(LoadString(nullptr, 920), std::nullopt);
  EXPECT_EQ(LoadString(nullptr, 2), u"Second table");
}

TEST_F(StringTableTest, MissingIdGivesThePlaceholder) {
  EXPECT_EQ(LoadStringOrPlaceholder(probe_, kProbeVersionTextId), u"4.8.12.15");
  EXPECT_EQ(LoadStringOrPlaceholder(probe_, 2500), u"<<Message text unavailable for ID '2500'>>");
  EXPECT_EQ(nx::resources::MissingTextPlaceholder(0), u"<<Message text unavailable for ID '0'>>");
}

}  // namespace
