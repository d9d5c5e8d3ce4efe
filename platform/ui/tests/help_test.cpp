/*
 * Checks that WinHelpW and ShowHelp hand their requests, in call order, to a HelpRecorder while
 * one is in scope, and that the same WinHelpW call fails once the recorder's block has ended.
 */
#include "platform/ui/help.h"

#include <gtest/gtest.h>

namespace {

using namespace nx::ui;

TEST(HelpTest, RequestsAreRecordedWhileARecorderListens) {
  {
    HelpRecorder recorder;
    EXPECT_TRUE(WinHelpW(nullptr, u"help/server.chm", HELP_CONTEXT, 3012));
    EXPECT_TRUE(ShowHelp({u"drivers/modbus.chm", HH_HELP_CONTEXT, 1004}));
    const auto requests = recorder.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].file, u"help/server.chm");
    EXPECT_EQ(requests[0].command, HELP_CONTEXT);
    EXPECT_EQ(requests[0].data, 3012u);
    EXPECT_EQ(requests[1].command, HH_HELP_CONTEXT);
  }
  EXPECT_FALSE(WinHelpW(nullptr, u"help/server.chm", HELP_CONTEXT, 3012));  // no help viewer here
}

}  // namespace
