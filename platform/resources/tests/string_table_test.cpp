#include "platform/resources/string_table.h"

#include <gtest/gtest.h>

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
const StringTableRegistrar kProgramTable{kProgramStrings};
const StringTableRegistrar kMoreProgramTable{kMoreProgramStrings};

using StringTableTest = ProbeModuleTest;

TEST_F(StringTableTest, EachModuleServesItsOwnTexts) {
  EXPECT_EQ(LoadString(probe_, kProbeFailureTextId), u"Driver failed to initialize.");
  EXPECT_EQ(LoadString(probe_, 1), std::nullopt);
  EXPECT_EQ(LoadString(nullptr, 1), u"Program text");
  EXPECT_EQ(LoadString(GetModuleHandle(nullptr), 2), u"Second table");
  EXPECT_EQ(LoadString(nullptr, kProbeFailureTextId), std::nullopt);
}

TEST_F(StringTableTest, MissingIdGivesThePlaceholder) {
  EXPECT_EQ(LoadStringOrPlaceholder(probe_, kProbeVersionTextId), u"4.8.12.15");
  EXPECT_EQ(LoadStringOrPlaceholder(probe_, 2500), u"<<Message text unavailable for ID '2500'>>");
  EXPECT_EQ(nx::resources::MissingTextPlaceholder(0), u"<<Message text unavailable for ID '0'>>");
}

}  // namespace
