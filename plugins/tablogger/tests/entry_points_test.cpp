// The two entry points: null callbacks are refused, a callback is attached once however
// often it connects, and a new callback replaces the stored one.
#include <gtest/gtest.h>

#include "plugins/tablogger/runtime/host_connection.h"
#include "plugins/tablogger/tests/fake_logger_host.h"

namespace nx::tablogger::test {
namespace {

TEST(EntryPointsTest, RuntimeIsAttachedOncePerCallback) {
  FakeLoggerHost first;
  FakeLoggerHost second;
  EXPECT_EQ(fn_ConnectRuntime(nullptr), 0);
  EXPECT_EQ(fn_ConnectRuntime(&first), 1);
  EXPECT_EQ(fn_ConnectRuntime(&first), 1);
  ASSERT_EQ(first.Attached().size(), 1u) << "the same callback again attaches nothing";
  EXPECT_EQ(RuntimeCallback(), &first);
  EXPECT_EQ(fn_ConnectRuntime(&second), 1);
  EXPECT_EQ(second.Attached(), first.Attached()) << "the same runtime object";
  EXPECT_EQ(RuntimeCallback(), &second);
}

TEST(EntryPointsTest, AppletRefusesNullAndKeepsItsCallback) {
  FakeLoggerHost host;
  EXPECT_EQ(fn_ConnectApplet(&host), 1);
  EXPECT_EQ(fn_ConnectApplet(nullptr), 0);
  EXPECT_EQ(AppletCallback(), &host);
  EXPECT_EQ(fn_ConnectApplet(&host), 1);
  EXPECT_EQ(host.Attached().size(), 1u);
  int modified = 1;
  EXPECT_EQ(static_cast<ITabloggerObject*>(host.Attached()[0])->HasContent(&modified), 0);
  EXPECT_EQ(modified, 0);
}

}  // namespace
}  // namespace nx::tablogger::test
