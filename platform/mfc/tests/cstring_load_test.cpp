/*
 * Registers a one-entry string table in the test program and loads from it by calling module, by
 * module handle and with an ID that the table lacks.
 */
#include <gtest/gtest.h>

#include "platform/mfc/cstring.h"
#include "platform/resources/library.h"
#include "platform/resources/string_table.h"

namespace {

constexpr nx::resources::StringEntry kStrings[] = {
    {2001, u"Device '%s' is not responding."},
};
// Namespace scope constructs the registrar, and so registers the table, before the tests run.
const nx::resources::StringTableRegistrar kStringTable{kStrings};

TEST(CStringLoadTest, LoadsTheCallingModulesText) {
  CString text;
  ASSERT_TRUE(text.LoadString(2001));
  EXPECT_EQ(std::u16string(text), u"Device '%s' is not responding.");
}

TEST(CStringLoadTest, LoadsByModuleHandle) {
  CString text;
  ASSERT_TRUE(text.LoadString(GetModuleHandle(nullptr), 2001));
  EXPECT_EQ(std::u16string(text), u"Device '%s' is not responding.");
}

TEST(CStringLoadTest, MissingIdLeavesTheTextAndFails) {
  CString text(u"unchanged");
  EXPECT_FALSE(text.LoadString(9999));
  EXPECT_EQ(std::u16string(text), u"unchanged");
}

}  // namespace
