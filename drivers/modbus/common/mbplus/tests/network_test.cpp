// Binding the adapter libraries against the tests' stand-ins: the order Hilscher, mailbox,
// netlib; a library missing, lacking an entry point, or whose card has no board falls
// through; the bind count; the card's boards exited at the last unbind; and calls while
// nothing is bound.
#include "drivers/modbus/common/mbplus/network.h"

#include <gtest/gtest.h>

#include "drivers/modbus/common/mbplus/tests/stand_in_folder.h"
#include "tests/sim/call_site.h"

namespace nx::mbplus::test {
namespace {

using enum Present;

struct BindCase {
  const char* name;
  Libraries libraries;
  AdapterKind bound;
};

const BindCase kBindCases[] = {
    {"MailboxBeforeNetlib", {.mbx = Whole, .net = Whole}, AdapterKind::Mailbox},
    {"CardWithoutBoardFallsThrough", {.hil = Whole, .mbx = Whole, .net = Whole}, AdapterKind::Mailbox},
    {"CardWithABoardFirst", {.hil = Whole, .mbx = Whole, .net = Whole, .boards = 0b0010}, AdapterKind::Hilscher},
    {"NetlibAlone", {.net = Whole}, AdapterKind::Netlib},
    {"LackingLibrariesFallThrough", {.hil = Lacking, .mbx = Lacking, .net = Whole, .boards = 0xF}, AdapterKind::Netlib},
    {"LackingNetlib", {.net = Lacking}, AdapterKind::None},
    {"NoLibrary", {}, AdapterKind::None},
};

class BindTest : public ::testing::TestWithParam<BindCase> {};

TEST_P(BindTest, BindsTheFirstLibraryThatIsWhole) {
  const BindCase& c = GetParam();
  StandInFolder folder(c.libraries);
  CMbpNetwork network;
  EXPECT_EQ(network.Bind(folder.Path()), c.bound != AdapterKind::None);
  EXPECT_EQ(network.Kind(), c.bound);
  EXPECT_EQ(network.BindCount(), c.bound != AdapterKind::None ? 1 : 0);
  network.Unbind();
  EXPECT_EQ(network.Kind(), AdapterKind::None);
}

INSTANTIATE_TEST_SUITE_P(Libraries, BindTest, ::testing::ValuesIn(kBindCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NetworkTest, TwoBindsNeedTwoUnbinds) {
  StandInFolder folder({.mbx = Whole});
  CMbpNetwork network;
  ASSERT_TRUE(network.Bind(folder.Path()));
  ASSERT_TRUE(network.Bind(folder.Path()));
  network.Unbind();
  EXPECT_EQ(network.Kind(), AdapterKind::Mailbox);
  EXPECT_EQ(network.BindCount(), 1);
  network.Unbind();
  EXPECT_EQ(network.Kind(), AdapterKind::None);
  network.Unbind();
  EXPECT_EQ(network.BindCount(), 0);
}

nx::sim::CallSite& CallsOf(HMODULE library) {
  using CallsFunction = nx::sim::CallSite* (*)();
  return *reinterpret_cast<CallsFunction>(GetProcAddress(library, "StandInCalls"))();
}

// The texts of the calls after the first `from`.
std::vector<std::string> TextsSince(const nx::sim::CallSite& calls, std::size_t from) {
  std::vector<std::string> texts;
  const auto recorded = calls.Calls();
  for (std::size_t i = from; i < recorded.size(); ++i) texts.push_back(recorded[i].text);
  return texts;
}

// The boards that initialise are made ready; at the last unbind every board is exited and
// those that exit are made not ready, then the driver is closed.
TEST(NetworkTest, TheCardsBoardsAreReadiedAndExited) {
  StandInFolder folder({.hil = Whole, .boards = 0b0101});
  nx::sim::CallSite& calls = CallsOf(folder.Hilscher());
  std::size_t from = calls.Calls().size();
  CMbpNetwork network;
  ASSERT_TRUE(network.Bind(folder.Path()));
  EXPECT_EQ(TextsSince(calls, from),
            (std::vector<std::string>{"HIL_DEVOPENDRIVER 0", "HIL_DEVINITBOARD 0 0", "HIL_DEVSETHOSTSTATE 0 1 0",
                                      "HIL_DEVINITBOARD 1 0", "HIL_DEVINITBOARD 2 0", "HIL_DEVSETHOSTSTATE 2 1 0",
                                      "HIL_DEVINITBOARD 3 0"}))
      << calls.Dump();
  from = calls.Calls().size();
  network.Unbind();
  EXPECT_EQ(TextsSince(calls, from),
            (std::vector<std::string>{"HIL_DEVEXITBOARD 0", "HIL_DEVSETHOSTSTATE 0 0 0", "HIL_DEVEXITBOARD 1",
                                      "HIL_DEVEXITBOARD 2", "HIL_DEVSETHOSTSTATE 2 0 0", "HIL_DEVEXITBOARD 3",
                                      "HIL_DEVCLOSEDRIVER 0"}))
      << calls.Dump();
}

TEST(NetworkTest, CallsWhileNothingIsBoundDoNothing) {
  CMbpNetwork network;
  BYTE buffer[nx::mbplus::kHilMessageBytes] = {};
  DWORD length = sizeof buffer;
  EXPECT_EQ(network.NcbSend(nullptr, 1, buffer, 1), CMbpNetwork::kNotBound);
  EXPECT_EQ(network.NcbReceive(nullptr, buffer), CMbpNetwork::kNotBound);
  EXPECT_EQ(network.NcbCancel(nullptr), CMbpNetwork::kNotBound);
  EXPECT_EQ(network.NcbOpen("DM.1.0.0.0.0", 0), nullptr);
  EXPECT_EQ(network.MbxGetDeviceStats(nullptr, buffer, &length), 0);
  EXPECT_EQ(network.HilGetTaskParameter(0, 1, kHilTaskParameterBytes, buffer), 0);
}

// A bound library's calls reach it with their arguments.
TEST(NetworkTest, CallsReachTheBoundLibrary) {
  StandInFolder folder({.hil = Whole, .boards = 0b0001});
  CMbpNetwork network;
  ASSERT_TRUE(network.Bind(folder.Path()));
  BYTE parameters[kHilTaskParameterBytes] = {};
  EXPECT_EQ(network.HilGetTaskParameter(0, 1, sizeof parameters, parameters), 0);
  EXPECT_EQ(parameters[0], 1);
  EXPECT_NE(network.HilGetTaskParameter(1, 1, sizeof parameters, parameters), 0);
  network.Unbind();
}

}  // namespace
}  // namespace nx::mbplus::test
