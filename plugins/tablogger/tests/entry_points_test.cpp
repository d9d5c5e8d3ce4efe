// The two entry points: null callbacks are refused, a callback is attached at every connect
// (also a new one where a gone one lay), and a new callback replaces the stored one.
#include <gtest/gtest.h>

#include <new>
#include <vector>

#include "plugins/tablogger/runtime/host_connection.h"
#include "plugins/tablogger/tests/fake_logger_host.h"

namespace nx::tablogger::test {
namespace {

TEST(EntryPointsTest, RuntimeIsAttachedAtEveryConnect) {
  FakeLoggerHost first;
  FakeLoggerHost second;
  EXPECT_EQ(fn_ConnectRuntime(nullptr), 0);
  EXPECT_EQ(fn_ConnectRuntime(&first), 1);
  EXPECT_EQ(fn_ConnectRuntime(&first), 1);
  ASSERT_EQ(first.Attached().size(), 2u);
  EXPECT_EQ(first.Attached()[1], first.Attached()[0]) << "the same runtime object";
  EXPECT_EQ(RuntimeCallback(), &first);
  EXPECT_EQ(fn_ConnectRuntime(&second), 1);
  EXPECT_EQ(second.Attached(), std::vector<void*>{first.Attached().front()}) << "the same runtime object";
  EXPECT_EQ(RuntimeCallback(), &second);
}

TEST(EntryPointsTest, AppletRefusesNullAndKeepsItsCallback) {
  FakeLoggerHost host;
  EXPECT_EQ(fn_ConnectApplet(&host), 1);
  EXPECT_EQ(fn_ConnectApplet(nullptr), 0);
  EXPECT_EQ(AppletCallback(), &host);
  EXPECT_EQ(fn_ConnectApplet(&host), 1);
  EXPECT_EQ(host.Attached().size(), 2u);
  int modified = 1;
  EXPECT_EQ(static_cast<ITabloggerObject*>(host.Attached()[0])->HasContent(&modified), 0);
  EXPECT_EQ(modified, 0);
}

// A host made after another has gone may get its callback at the old one's address: both
// halves are attached to it all the same.
TEST(EntryPointsTest, ANewCallbackWhereAGoneOneLayIsAttached) {
  alignas(FakeLoggerHost) unsigned char place[sizeof(FakeLoggerHost)];
  auto* gone = new (place) FakeLoggerHost;
  ASSERT_EQ(fn_ConnectRuntime(gone), 1);
  ASSERT_EQ(fn_ConnectApplet(gone), 1);
  gone->~FakeLoggerHost();
  auto* made = new (place) FakeLoggerHost;
  ASSERT_EQ(made, gone);
  EXPECT_EQ(fn_ConnectRuntime(made), 1);
  EXPECT_EQ(fn_ConnectApplet(made), 1);
  EXPECT_EQ(made->Attached().size(), 2u) << "the runtime and the applet";
  made->~FakeLoggerHost();
}

}  // namespace
}  // namespace nx::tablogger::test
