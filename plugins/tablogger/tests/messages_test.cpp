// Event messages: the number ranges decide source and level; texts come from the plug-in's
// string table, a missing one is the placeholder; nothing is logged before the runtime is
// connected.
#include "plugins/tablogger/runtime/messages.h"

#include <gtest/gtest.h>

#include "plugins/tablogger/runtime/host_connection.h"
#include "plugins/tablogger/tests/fake_logger_host.h"

namespace nx::tablogger::test {
namespace {

// The cases sit on the edges of the ranges, where an off-by-one would show: 50250 is still the
// Configurator at level 2, while 50251 is the Runtime at level 1. Numbers outside the ranges, such
// as 0, 49999 and 51251, fall back to the Runtime at level 0.
TEST(MessagesTest, NumberRangesDecideSourceAndLevel) {
  struct Case {
    UINT id;
    UINT source;
    int level;
  };
  const Case cases[] = {
      {50000, kTextRuntimeTitle, 2},      {50012, kTextRuntimeTitle, 2},      {50149, kTextRuntimeTitle, 2},
      {50150, kTextConfiguratorTitle, 2}, {50250, kTextConfiguratorTitle, 2}, {50251, kTextRuntimeTitle, 1},
      {50349, kTextRuntimeTitle, 1},      {50350, kTextConfiguratorTitle, 1}, {50356, kTextConfiguratorTitle, 1},
      {50500, kTextConfiguratorTitle, 1}, {50501, kTextRuntimeTitle, 0},      {50649, kTextRuntimeTitle, 0},
      {50650, kTextConfiguratorTitle, 0}, {50750, kTextConfiguratorTitle, 0}, {50751, kTextRuntimeTitle, 0},
      {50999, kTextRuntimeTitle, 0},      {51000, kTextRuntimeTitle, 3},      {51149, kTextRuntimeTitle, 3},
      {51150, kTextConfiguratorTitle, 3}, {51250, kTextConfiguratorTitle, 3}, {51251, kTextRuntimeTitle, 0},
      {49999, kTextRuntimeTitle, 0},      {0, kTextRuntimeTitle, 0},
  };
  for (const Case& c : cases) {
    const MessageClass messageClass = ClassifyMessage(c.id);
    // EXPECT lets the loop go on after a mismatch, and the streamed number tells which case
    // failed.
    EXPECT_EQ(messageClass.sourceTextId, c.source) << c.id;
    EXPECT_EQ(messageClass.level, c.level) << c.id;
  }
}

TEST(MessagesTest, NothingReachesTheHostBeforeTheRuntimeIsConnected) {
  // The connection belongs to the process, not to a test, and no test here undoes it. Once another
  // test has connected the runtime, the state checked here cannot be had again, so the test is
  // skipped.
  if (RuntimeCallback() != nullptr) GTEST_SKIP() << "needs a process in which the runtime was never connected";
  FakeLoggerHost host;
  LogMsg(50027, u"early");
  // The applet connection succeeds, yet the second message must be dropped as well.
  ASSERT_EQ(fn_ConnectApplet(&host), 1);
  LogMsg(50027, u"still early");
  EXPECT_TRUE(host.Messages().empty()) << "messages go through the runtime callback only";
}

TEST(MessagesTest, TextsAreFormattedAndLoggedWithSourceAndLevel) {
  FakeLoggerHost host;
  ASSERT_EQ(fn_ConnectRuntime(&host), 1);
  LogMsg(50356, u"Plant", u"Line 1");
  LogMsg(50012, u"/backups/plant.opf", u"denied");
  LogMsg(50001);
  // The temporary string lives until the end of the full expression, so its pointer stays valid
  // for the whole call.
  LogMsg(50027, std::u16string(600, u'x').c_str());
  const auto messages = host.Messages();
  // Fatal on purpose, because the checks below index up to messages[3].
  ASSERT_EQ(messages.size(), 4u);
  EXPECT_EQ(messages[0].source, u"Tablogger Configurator");
  EXPECT_EQ(messages[0].level, 1);
  EXPECT_EQ(messages[0].text,
            u"Data source [Plant] is not present on this machine. Log group [Line 1] keeps it and logs once it is "
            u"there.");
  EXPECT_EQ(messages[1].source, u"Tablogger Runtime");
  EXPECT_EQ(messages[1].level, 2);
  EXPECT_EQ(messages[1].text,
            u"Unable to backup project file to '/backups/plant.opf' [denied]. The save operation has been aborted. "
            u"Please make sure the destination file is not locked and has read/write access.");
  // The placeholder replaces the text only. The message is still logged, and 50001 still gets its
  // source from its number range.
  EXPECT_EQ(messages[2].text, u"<<Message text unavailable for ID '50001'>>");
  EXPECT_EQ(messages[2].source, u"Tablogger Runtime");
  EXPECT_EQ(messages[3].text.size(), 512u) << "longer texts are cut";
}

}  // namespace
}  // namespace nx::tablogger::test
