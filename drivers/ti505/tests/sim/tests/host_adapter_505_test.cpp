/*
 * Checks the simulated host adapter against the driver's own frame builders and parsers. Most
 * tests call the adapter directly through Ask, which strips the framing, and Command and Read
 * build on it; the last one goes through a simulator and a pseudo-terminal. The adapter keeps
 * state between requests, so the order counts: a Unilink adapter is configured first and then
 * connected to a secondary before it serves reads, and macros need their source and buffers before
 * they are defined.
 */
#include "drivers/ti505/tests/sim/ti505/host_adapter_505.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "drivers/protocols/ti505/tiway_frames.h"
#include "tests/sim/pty.h"
#include "tests/sim/simulator.h"
#include "tests/sim/tests/pty_end.h"

namespace nx::sim {
namespace {

using ti505::TiwayDataReply;
namespace command = ti505::tiway_command;
using Kind = HostAdapter505::Kind;

// Sends a frame and gives the reply's text without ':', ';' and the line end (empty: none).
std::string Ask(HostAdapter505& adapter, const std::string& frame) {
  const Frames answer = adapter.Answer(Bytes(frame.begin(), frame.end()));
  // Silence is a valid outcome, so it gives an empty text and no failure here.
  if (answer.empty()) return {};
  const std::string line(answer[0].begin(), answer[0].end());
  EXPECT_EQ(line.substr(line.size() - 3), ";\r\n");
  // Drops the colon in front and the three characters checked above, four in all, which leaves the
  // text the parsers take.
  return line.substr(1, line.size() - 4);
}

std::string Command(HostAdapter505& adapter, const Bytes& bytes) {
  return Ask(adapter, ti505::FormatShortFrame(bytes));
}

std::optional<TiwayDataReply> Read(HostAdapter505& adapter, std::uint8_t secondary, std::uint16_t first,
                                   std::uint16_t count) {
  // The count goes before the first element, each high byte first: 2 elements from 100 are 00 02
  // 00 64.
  const Bytes data{static_cast<std::uint8_t>(count >> 8), static_cast<std::uint8_t>(count),
                   static_cast<std::uint8_t>(first >> 8), static_cast<std::uint8_t>(first)};
  return ti505::ParseMemoryReply(Ask(
      adapter, ti505::FormatLongFrame({ti505::kTiwayRequestStatus, secondary, ti505::kTiwayReadPrimitive, 1}, data)));
}

std::uint8_t Echo(const std::string& text) {
  const auto reply = ti505::ParseCommandReply(text);
  // A reply that doesn't parse gives 0xEE, so the caller's comparison fails visibly where reading
  // an empty optional would be undefined.
  return reply ? reply->Echo() : 0xEE;
}

TEST(HostAdapter505, ServesSecondariesOnceConfiguredAndConnected) {
  HostAdapter505 adapter(Kind::UnilinkMhiu);
  adapter.AddSecondary(5);
  adapter.SetWord(5, 1, 100, 1234);
  adapter.SetWord(5, 1, 101, 0xBEEF);
  adapter.SetHighestElement(1000);

  // The secondary and its values exist already, but the adapter refuses the read itself until it
  // has a configuration.
  EXPECT_EQ(Read(adapter, 5, 100, 2)->code, ti505::tiway_error::kHiuNotInitialized);
  EXPECT_EQ(Echo(Command(adapter, {command::kWriteHostConfiguration, 1, 0x00, 0x03, 3, 0x00, 0x0A})),
            command::kWriteHostConfiguration);
  const auto configuration = ti505::ParseCommandReply(Command(adapter, {command::kReadHostConfiguration}));
  ASSERT_TRUE(configuration.has_value());
  EXPECT_EQ(configuration->payload.size(), 18u);
  // The lowest bit of this byte tells that the adapter is configured; the macro test sees the byte
  // at 0 after the configuration is lost.
  EXPECT_EQ(configuration->Byte(5) & 1, 1);
  EXPECT_EQ(configuration->Word(7), 3);
  // The 0x00 0x0A written above comes back as this word.
  EXPECT_EQ(configuration->Word(13), 10);

  // Once configured, the adapter gives a different error: now only the connection is missing.
  EXPECT_EQ(Read(adapter, 5, 100, 2)->code, ti505::tiway_error::kSecondaryNotConnected);
  // Compared as plain text, so the layout and check digits are pinned without relying on the
  // parser.
  EXPECT_EQ(Command(adapter, {command::kConnectSecondary, 5}), "000E0405FBED");
  // Secondary 9 was never added, so connecting to it fails with the adapter's own error.
  EXPECT_EQ(ti505::ParseCommandReply(Command(adapter, {command::kConnectSecondary, 9}), true)->AdapterErrorCode(),
            0x0089);

  const auto read = Read(adapter, 5, 100, 2);
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->kind, TiwayDataReply::Kind::Good);
  // 1234 is 0x04D2, and each word comes high byte first.
  EXPECT_EQ(read->data, (Bytes{0x04, 0xD2, 0xBE, 0xEF}));
  // Element 1000 still exists, but a count of 2 reaches 1001. This error comes from the secondary,
  // not from the adapter.
  const auto beyond = Read(adapter, 5, 1000, 2);
  EXPECT_EQ(beyond->kind, TiwayDataReply::Kind::SecondaryError);
  EXPECT_EQ(beyond->code, 2);

  // The data is the address followed by the value: 0x0066 is 102, and 0x1234 goes there. A good
  // write has a reply without data.
  const auto written = ti505::ParseMemoryReply(
      Ask(adapter, ti505::FormatLongFrame({1, 5, ti505::kTiwayWritePrimitive, 1}, Bytes{0x00, 0x66, 0x12, 0x34})));
  ASSERT_TRUE(written.has_value());
  EXPECT_TRUE(written->data.empty());
  EXPECT_EQ(adapter.Word(5, 1, 102), 0x1234);

  // A soft reset forgets the configuration and the connections.
  EXPECT_EQ(Echo(Command(adapter, {command::kSoftReset})), command::kSoftReset);
  EXPECT_FALSE(adapter.Configured());
  EXPECT_FALSE(adapter.Connected(5));
  // The same read as at the start meets the same first error again, which shows the reset went all
  // the way back.
  EXPECT_EQ(Read(adapter, 5, 100, 2)->code, ti505::tiway_error::kHiuNotInitialized);
}

TEST(HostAdapter505, ATiway1NeedsOnlyTheConnect) {
  HostAdapter505 adapter(Kind::Tiway1);
  adapter.AddSecondary(3);
  adapter.SetVariable(3, 4, 2, 0x41200000);
  Command(adapter, {command::kConnectSecondary, 3});
  // No configuration was written: this kind serves reads straight after the connect.
  EXPECT_EQ(Read(adapter, 3, 1, 1)->kind, TiwayDataReply::Kind::Good);
  // The data names the variable with its two numbers the other way round from SetVariable, which
  // was given 4 and then 2.
  const auto loop = ti505::ParseLoopAlarmReadReply(Ask(adapter, ti505::FormatLongFrame({1, 3, 1, 118}, Bytes{2, 4})));
  ASSERT_TRUE(loop.has_value());
  EXPECT_EQ(loop->data, (Bytes{0x41, 0x20, 0x00, 0x00}));
  // Short frames are recorded by their command byte and long frames by their primitive, in the
  // order they came.
  EXPECT_EQ(adapter.Commands(), (std::vector<std::uint8_t>{command::kConnectSecondary, 0x20, 0x01}));
}

TEST(HostAdapter505, MacrosReadTheirSecondaryIntoTheirBuffers) {
  HostAdapter505 adapter(Kind::UnilinkHiu);
  adapter.AddSecondary(7);
  adapter.SetWord(7, 1, 10, 11);
  adapter.SetWord(7, 1, 11, 22);
  Command(adapter, {command::kWriteHostConfiguration, 1, 0, 1});
  Command(adapter, {command::kConnectSecondary, 7});
  EXPECT_EQ(Echo(Command(adapter, {command::kSourceId, 1, 0})), command::kSourceId);
  const auto buffers =
      ti505::ParseCommandReply(Command(adapter, {command::kAllocateBuffers, 1, 0, 8, 0, 9, 0, 11, 0, 4}));
  ASSERT_TRUE(buffers.has_value());
  EXPECT_EQ(buffers->payload, (Bytes{command::kAllocateBuffers, 1, 1, 2}));
  // The last bytes are the read the macro makes, laid out as in Read: primitive 0x20, then 2
  // elements from 10 of secondary 7.
  const Bytes define{command::kDefineMacro, 1, 1, 7, 0, 0, 0, 10, 0, 6, 0x20, 1, 0, 2, 0, 10};
  EXPECT_EQ(Echo(Command(adapter, define)), command::kDefineMacro);
  adapter.SetMrsw(1, 0x8003);

  const auto data = ti505::ParseMacroReadReply(Command(adapter, {command::kReadMacro, 1, 0, 1}));
  ASSERT_TRUE(data.has_value());
  EXPECT_EQ(data->kind, TiwayDataReply::Kind::Good);
  // The MRSW set above is returned beside the data and is not part of it.
  EXPECT_EQ(data->mrsw, 0x8003);
  EXPECT_EQ(data->header.secondary, 7);
  // The macro's buffer holds what elements 10 and 11 of the secondary contain, 11 and 22.
  EXPECT_EQ(data->data, (Bytes{0, 11, 0, 22}));

  const auto enabled = ti505::ParseCommandReply(Command(adapter, {command::kEnableMacro, 1, 1, 1}));
  EXPECT_EQ(enabled->Word(2), 2);
  const auto resources = ti505::ParseCommandReply(Command(adapter, {command::kMacroResources}));
  EXPECT_EQ(resources->Byte(7), 253);
  EXPECT_EQ(resources->Byte(8), 1);

  adapter.LoseConfiguration();
  // Losing the configuration also takes the macro away, so a read that was good a moment ago now
  // fails.
  EXPECT_EQ(ti505::ParseMacroReadReply(Command(adapter, {command::kReadMacro, 1, 0, 1}))->code, 0x201B);
  EXPECT_EQ(ti505::ParseCommandReply(Command(adapter, {command::kReadHostConfiguration}))->Byte(5), 0);
}

TEST(HostAdapter505, OwnFaultsAndChecks) {
  HostAdapter505 adapter(Kind::Tiway1);
  adapter.AddSecondary(5);
  Command(adapter, {command::kConnectSecondary, 5});
  const std::string read = ti505::FormatLongFrame({1, 5, 0x20, 1}, Bytes{0, 1, 0, 1});
  const std::string task = ti505::FormatLongFrame({1, 5, 1, 121}, Bytes{1, 30});
  const Bytes readBytes(read.begin(), read.end());
  const Bytes taskBytes(task.begin(), task.end());
  struct Case {
    const char* what;
    int fault;
    // Held by reference, so the request bytes above must outlive the list of cases.
    const Bytes& request;
    TiwayDataReply::Kind kind;
    std::uint16_t code;
  };
  const std::vector<Case> cases{
      {"an adapter error", HostAdapter505::AdapterError(0x100B), readBytes, TiwayDataReply::Kind::AdapterError, 0x100B},
      {"a secondary error", HostAdapter505::SecondaryError(0x0015), readBytes, TiwayDataReply::Kind::SecondaryError,
       0x0015},
      {"a task error", HostAdapter505::TaskError(3), taskBytes, TiwayDataReply::Kind::TaskError, 3},
  };
  for (const Case& c : cases) {
    // Asks for the faulty answer directly, so no fault plan or simulator is involved.
    const auto answer = adapter.AnswerInstead(c.fault, 0, c.request);
    ASSERT_TRUE(answer.has_value()) << c.what;
    // The same trimming as in Ask: one character in front and three at the end.
    std::string text((*answer)[0].begin() + 1, (*answer)[0].end() - 3);
    // The task error is given on a loop or alarm request, whose replies have a parser of their
    // own.
    const auto reply = c.kind == TiwayDataReply::Kind::TaskError ? ti505::ParseLoopAlarmReadReply(text)
                                                                 : ti505::ParseMemoryReply(text);
    ASSERT_TRUE(reply.has_value()) << c.what;
    EXPECT_EQ(reply->kind, c.kind) << c.what;
    EXPECT_EQ(reply->code, c.code) << c.what;
  }

  Bytes frame = adapter.Answer(readBytes)[0];
  const std::string good(frame.begin(), frame.end());
  ASSERT_TRUE(adapter.BreakCheck(frame));
  // A reply with a spoiled check must not parse at all, rather than give wrong data.
  EXPECT_FALSE(ti505::ParseMemoryReply(std::string(frame.begin() + 1, frame.end() - 3)).has_value());
  adapter.FixCheck(frame);
  // Fixing the check restores the frame byte for byte.
  EXPECT_EQ(std::string(frame.begin(), frame.end()), good);

  Bytes broken = readBytes;
  broken[broken.size() - 2] = broken[broken.size() - 2] == '0' ? '1' : '0';
  // A request with a bad check gets no answer, not even an error, so a master sees only a timeout.
  EXPECT_TRUE(adapter.Answer(broken).empty());
  // A request runs up to and including its ';', so the line end after it isn't counted: 3 of the 4
  // bytes.
  EXPECT_EQ(adapter.RequestLength(Bytes{':', '0', ';', '\r'}), 3u);
  // Without a ';' the request is incomplete, and 0 asks for more bytes.
  EXPECT_EQ(adapter.RequestLength(Bytes{':', '0'}), 0u);
  // A stray byte before the ':' is cut off on its own, so the next request starts cleanly.
  EXPECT_EQ(adapter.RequestLength(Bytes{'\n', ':'}), 1u);
}

TEST(HostAdapter505, AnswersOverAPseudoTerminalAsItsPlanSays) {
  HostAdapter505 adapter(Kind::Tiway1);
  adapter.AddSecondary(5);
  adapter.SetWord(5, 1, 1, 0x0102);
  Simulator simulator(adapter);
  // The connect's reply comes in two pieces; the first read gets none.
  simulator.SetPlan(FaultPlan().On(1, {.kind = FaultKind::Split, .ms = 30}).On(2, {.kind = FaultKind::Silent}));
  PtyServer server(simulator);
  std::string why;
  // Where no pseudo-terminal can be opened, the test is skipped and doesn't fail.
  if (!server.Start(why)) GTEST_SKIP() << why;
  const int fd = test::OpenRaw(server.DevicePath());
  ASSERT_GE(fd, 0);
  const auto send = [fd](const std::string& text) {
    // Written in two parts: the simulator cuts the request at its ';'.
    const std::size_t half = text.size() / 2;
    EXPECT_EQ(write(fd, text.data(), half), static_cast<ssize_t>(half));
    EXPECT_EQ(write(fd, text.data() + half, text.size() - half), static_cast<ssize_t>(text.size() - half));
  };
  const auto text = [](const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); };
  const std::string connect = ti505::FormatShortFrame(Bytes{command::kConnectSecondary, 5});
  const std::string read = ti505::FormatLongFrame({1, 5, ti505::kTiwayReadPrimitive, 1}, Bytes{0, 1, 0, 1});

  send(connect);
  EXPECT_EQ(text(test::ReadBytes(fd, 14)), ":000E0405FBED;\r\n");
  send(read);
  // The plan keeps request 2 silent, so not a single byte may arrive.
  EXPECT_TRUE(test::ReadBytes(fd, 1).empty());
  // The same frame again is request 3, for which nothing is planned, so it gets a normal reply.
  send(read);
  const std::string reply = text(test::ReadBytes(fd, 28));
  // Closed before the assertions below, which would leave the function early and keep the
  // descriptor open.
  close(fd);
  ASSERT_GE(reply.size(), 3u);
  const auto parsed = ti505::ParseMemoryReply(reply.substr(1, reply.size() - 4));
  ASSERT_TRUE(parsed.has_value()) << reply;
  EXPECT_EQ(parsed->data, (Bytes{0x01, 0x02}));
  // The request that got no answer is counted too.
  EXPECT_EQ(simulator.Requests(), 3u);
}

}  // namespace
}  // namespace nx::sim
