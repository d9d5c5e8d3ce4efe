#include "server/model/driver_host/library_holder.h"

#include <gtest/gtest.h>

#include "platform/paths/paths.h"
#include "server/model/driver_host/tests/host_test_support.h"

namespace nx::model::host::test {
namespace {

TEST(LibraryHolder, FreeReleasesOnceAndThenReportsNothingHeld) {
  CDynamicLibrary library;
  EXPECT_EQ(library.Free(), 0);
  ASSERT_TRUE(library.Load(nx::paths::FromOs(FixtureFile("alpha_u.dll").string()).c_str()));
  EXPECT_NE(library.GetHandle(), nullptr);
  EXPECT_NE(library.Free(), 0);
  EXPECT_EQ(library.GetHandle(), nullptr);
  EXPECT_EQ(library.Free(), 0);
}

TEST(LibraryHolder, GetProcWritesTheEntryOrNull) {
  CDynamicLibrary library;
  int (*entry)() = +[] { return 7; };
  EXPECT_FALSE(library.GetProc("fn_Stop", &entry));
  EXPECT_EQ(entry, nullptr);

  ASSERT_TRUE(library.Load(nx::paths::FromOs(FixtureFile("alpha_u.dll").string()).c_str()));
  EXPECT_TRUE(library.GetProc("fn_Stop", &entry));
  EXPECT_NE(entry, nullptr);
  EXPECT_FALSE(library.GetProc("fn_NoSuchEntry", &entry));
  EXPECT_EQ(entry, nullptr);
}

TEST(LibraryHolder, AMissingLibraryLeavesNoHandle) {
  CDynamicLibrary library;
  EXPECT_FALSE(library.Load(u"no_such_library.dll"));
  EXPECT_EQ(library.GetHandle(), nullptr);
}

}  // namespace
}  // namespace nx::model::host::test
