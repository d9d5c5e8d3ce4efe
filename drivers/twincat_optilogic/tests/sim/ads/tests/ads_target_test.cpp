// The simulated ADS target over a real TCP connection: area reads and writes, symbol handles,
// its error replies, frames it leaves unanswered, the fault plan's late and shifted replies, and
// the npm ads-client as a peer (handles, sum commands, uploads), its frames decoded by tshark.
#include "drivers/twincat_optilogic/tests/sim/ads/ads_target.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include "drivers/twincat_optilogic/tests/sim/ads/ams_dissected.h"
#include "platform/bytes/byte_writer.h"
#include "platform/net/socket.h"
#include "tests/sim/fault_plan.h"
#include "tests/sim/simulator.h"
#include "tests/sim/sockets.h"
#include "tests/support/command_run.h"

namespace nx::sim::ads {
namespace {

using namespace nx::ads;
using namespace std::chrono_literals;

const AmsAddress kTarget{{5, 12, 34, 56, 1, 1}, 851};
const AmsAddress kClient{{127, 0, 0, 1, 1, 1}, 32905};
constexpr std::uint32_t kMemory = 0x4020;

class AdsTargetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    target.AddArea(kMemory, 1024);
    target.AddSymbol({"MAIN.COUNTER", kMemory, 100, 2, "INT"});
    ASSERT_EQ(net::Socket::Create(net::Protocol::Tcp, socket), 0);
    ASSERT_EQ(socket.Connect(server.Endpoint(), 1000ms, nullptr), 0);
  }

  // Sends a request of `command` and returns the raw reply (empty when none came in time).
  Bytes Send(std::uint16_t command, std::span<const std::uint8_t> data, std::uint32_t invokeId = 1,
             const AmsAddress& to = kTarget, std::chrono::milliseconds wait = 1000ms) {
    const AmsBytes frame = AmsFrame({.target = to, .source = kClient, .command = command, .invokeId = invokeId}, data);
    return SendRaw(frame, wait);
  }

  Bytes SendRaw(std::span<const std::uint8_t> frame, std::chrono::milliseconds wait = 1000ms) {
    std::size_t sent = 0;
    EXPECT_EQ(socket.Send(frame.data(), frame.size(), sent), 0);
    return ReceiveFrame(wait);
  }

  Bytes ReceiveFrame(std::chrono::milliseconds wait) {
    Bytes reply;
    for (;;) {
      const auto length = AmsTcpPacketLength(reply);
      if (length && reply.size() >= kAmsTcpHeaderBytes + *length) return reply;
      std::uint8_t buffer[2048];
      std::size_t received = 0;
      if (socket.Receive(buffer, sizeof buffer, received, wait, nullptr) != 0 || received == 0) return reply;
      reply.insert(reply.end(), buffer, buffer + received);
    }
  }

  // The checked reply to a request of `command`.
  AdsReply Exchange(std::uint16_t command, std::span<const std::uint8_t> data, std::uint32_t readLength, Bytes& reply) {
    reply = Send(command, data);
    const std::optional<AmsPacket> packet = ParseAmsFrame(reply);
    if (!packet) return {};
    EXPECT_EQ(packet->header.invokeId, 1u);
    return CheckAdsReply({.target = kTarget, .source = kClient, .command = command}, readLength, *packet);
  }

  std::uint32_t HandleOf(const std::string& name) {
    Bytes reply;
    const AdsReply handle =
        Exchange(kCommandReadWrite,
                 ReadWriteRequestData(kGroupSymbolHandleByName, 0, 4, Bytes(name.begin(), name.end())), 4, reply);
    EXPECT_EQ(handle.cause, ReplyCause::Ok);
    return handle.data.size() == 4 ? handle.data[0] | handle.data[1] << 8 | handle.data[2] << 16 | handle.data[3] << 24
                                   : 0;
  }

  AdsTarget target{kTarget};
  Simulator simulator{target};
  TcpServer server{simulator};
  net::Socket socket;
};

TEST_F(AdsTargetTest, AreasAreReadAndWritten) {
  Bytes reply;
  EXPECT_EQ(Exchange(kCommandWrite, WriteRequestData(kMemory, 10, Bytes{1, 2, 3}), 0, reply).cause, ReplyCause::Ok);
  EXPECT_EQ(target.Get(kMemory, 10, 3), (Bytes{1, 2, 3}));
  const AdsReply read = Exchange(kCommandRead, ReadRequestData(kMemory, 9, 4), 4, reply);
  ASSERT_EQ(read.cause, ReplyCause::Ok);
  EXPECT_EQ(Bytes(read.data.begin(), read.data.end()), (Bytes{0, 1, 2, 3}));
}

TEST_F(AdsTargetTest, SymbolsAreReachedByHandleUntilReleased) {
  target.Set(kMemory, 100, Bytes{0x34, 0x12});
  const std::uint32_t handle = HandleOf("main.counter");
  ASSERT_NE(handle, 0u);
  Bytes reply;
  const AdsReply read = Exchange(kCommandRead, ReadRequestData(kGroupSymbolValueByHandle, handle, 2), 2, reply);
  ASSERT_EQ(read.cause, ReplyCause::Ok);
  EXPECT_EQ(Bytes(read.data.begin(), read.data.end()), (Bytes{0x34, 0x12}));
  EXPECT_EQ(Exchange(kCommandWrite, WriteRequestData(kGroupSymbolValueByHandle, handle, Bytes{7, 0}), 0, reply).cause,
            ReplyCause::Ok);
  EXPECT_EQ(target.Get(kMemory, 100, 2), (Bytes{7, 0}));
  EXPECT_EQ(target.OpenHandles(), 1u);
  Bytes handleBytes;
  bytes::ByteWriter(handleBytes).u32le(handle);
  EXPECT_EQ(Exchange(kCommandWrite, WriteRequestData(kGroupReleaseSymbolHandle, 0, handleBytes), 0, reply).cause,
            ReplyCause::Ok);
  EXPECT_EQ(target.OpenHandles(), 0u);
  const AdsReply stale = Exchange(kCommandRead, ReadRequestData(kGroupSymbolValueByHandle, handle, 2), 2, reply);
  EXPECT_EQ(stale.cause, ReplyCause::AdsError);
  EXPECT_EQ(stale.error, kErrorInvalidHandle);
}

TEST_F(AdsTargetTest, DataTypesAreFoundByNameInAnyCase) {
  DataTypeEntry pair{.size = 6, .dataType = 65, .name = "ST_PAIR"};
  pair.members.push_back({.size = 2, .dataType = 2, .name = "X", .type = "INT"});
  target.AddDataType(pair);
  const std::string name = "st_pair";
  Bytes request(name.begin(), name.end());
  request.push_back(0);
  Bytes reply;
  const auto entryLength = static_cast<std::uint32_t>(DataTypeEntryBytes(pair).size());
  const AdsReply found = Exchange(
      kCommandReadWrite, ReadWriteRequestData(kGroupDataTypeInfoByNameEx, 0, 0xFFFFFFFF, request), entryLength, reply);
  ASSERT_EQ(found.cause, ReplyCause::Ok);
  EXPECT_EQ(ParseDataTypeEntry(found.data), pair);
  const std::string base = "INT";
  const AdsReply missing = Exchange(
      kCommandReadWrite,
      ReadWriteRequestData(kGroupDataTypeInfoByNameEx, 0, 0xFFFFFFFF, Bytes(base.begin(), base.end())), 0, reply);
  EXPECT_EQ(missing.cause, ReplyCause::AdsError);
  EXPECT_EQ(missing.error, kErrorSymbolNotFound) << "a type the target does not hold";
}

TEST_F(AdsTargetTest, RequestsItCannotServeGetTheirAdsError) {
  struct Case {
    const char* name;
    std::uint16_t command;
    Bytes data;
    std::uint32_t error;
  };
  const std::string unknown = "MAIN.NOTHERE";
  const Case cases[] = {
      {"unknown group", kCommandRead, ReadRequestData(0x9999, 0, 2), kErrorInvalidGroup},
      {"beyond the area", kCommandRead, ReadRequestData(kMemory, 1023, 2), kErrorInvalidOffset},
      {"unknown symbol", kCommandReadWrite,
       ReadWriteRequestData(kGroupSymbolHandleByName, 0, 4, Bytes(unknown.begin(), unknown.end())),
       kErrorSymbolNotFound},
      {"read state", kCommandReadState, {}, kErrorServiceNotSupported},
      {"notification", kCommandAddNotification, ReadRequestData(kMemory, 0, 2), kErrorServiceNotSupported},
      {"write of a wrong length", kCommandWrite, ReadRequestData(kMemory, 0, 2), kErrorInvalidSize},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes reply;
    const AdsReply answer = Exchange(c.command, c.data, 2, reply);
    EXPECT_EQ(answer.cause, ReplyCause::AdsError);
    EXPECT_EQ(answer.error, c.error);
  }
}

TEST_F(AdsTargetTest, FramesForOthersOrWithBadLengthsGetNoAnswer) {
  const AmsAddress other{{5, 12, 34, 57, 1, 1}, 851};
  EXPECT_TRUE(Send(kCommandRead, ReadRequestData(kMemory, 0, 2), 1, other).empty());
  AmsBytes frame =
      AmsFrame({.target = kTarget, .source = kClient, .command = kCommandRead}, ReadRequestData(kMemory, 0, 2));
  frame[26] = 99;  // an AMS data length that disagrees with the AMS/TCP length
  EXPECT_TRUE(SendRaw(frame, 300ms).empty());
  // The connection still serves the next request.
  Bytes reply;
  EXPECT_EQ(Exchange(kCommandRead, ReadRequestData(kMemory, 0, 2), 2, reply).cause, ReplyCause::Ok);
}

TEST_F(AdsTargetTest, TheFaultPlanDelaysAndRenumbersReplies) {
  simulator.SetPlan(
      FaultPlan().On(1, {.kind = FaultKind::Late, .ms = 400}).On(2, {.kind = FaultKind::WrongSequence, .at = 1}));
  EXPECT_TRUE(Send(kCommandRead, ReadRequestData(kMemory, 0, 2), 5, kTarget, 150ms).empty());
  const auto late = ParseAmsFrame(ReceiveFrame(1000ms));
  ASSERT_TRUE(late);
  EXPECT_EQ(late->header.invokeId, 5u);
  const auto shifted = ParseAmsFrame(Send(kCommandRead, ReadRequestData(kMemory, 0, 2), 6));
  ASSERT_TRUE(shifted);
  EXPECT_EQ(shifted->header.invokeId, 7u);
}

// The npm ads-client, connected to the target with no router, as a peer of its own.
TEST_F(AdsTargetTest, AThirdPartyClientReadsAndWritesAreasAndHandles) {
  const std::string folder = NX_ADS_PEER_DIR;
  if (!std::filesystem::exists(folder + "/node_modules/ads-client")) GTEST_SKIP() << "ads-client not installed";
  // The fixture's connection stays open beside the client's.
  target.AddSymbol({"MAIN.FLAG", kMemory, 102, 1, "BOOL", 33});
  target.AddSymbol({"MAIN.PAIR", kMemory, 104, 6, "ST_PAIR", 65});
  target.Set(kMemory, 104, Bytes{0xFE, 0xFF, 0x70, 0x11, 0x01, 0x00});  // X -2, Y 70000
  DataTypeEntry pair{.size = 6, .dataType = 65, .name = "ST_PAIR"};
  pair.members.push_back({.size = 2, .dataType = 2, .name = "X", .type = "INT"});
  pair.members.push_back({.size = 4, .offset = 2, .dataType = 19, .name = "Y", .type = "UDINT"});
  target.AddDataType(pair);
  target.AddDataType(
      {.size = 8, .dataType = 2, .name = "ARRAY [1..2,0..1] OF INT", .type = "INT", .dimensions = {{1, 2}, {0, 2}}});
  const test::CommandRun run = test::RunCommand("node " + folder + "/ads_client_peer.js " +
                                                std::to_string(server.Port()) + " 5.12.34.56.1.1 851");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("done"), std::string::npos) << run.output;
  EXPECT_EQ(target.Get(kMemory, 100, 3), (Bytes{0x39, 0x30, 1}));
  EXPECT_EQ(target.OpenHandles(), 0u);
  // The uploaded blocks parse to the target's table.
  for (const char* line : {"symbol MAIN.COUNTER INT 2", "symbol MAIN.FLAG BOOL 1",
                           "type ST_PAIR 6 [X:INT@0,Y:UDINT@2] []", "type ARRAY [1..2,0..1] OF INT 8 [] [1+2,0+2]"}) {
    EXPECT_NE(run.output.find(line), std::string::npos) << line << "\n" << run.output;
  }
  // The data-type service gives the structure, and the values read by name are typed by it;
  // a read past the area's end and a type the target lacks get the ADS errors.
  for (const char* line : {"datatype ST_PAIR 6 X:INT@0,Y:UDINT@2", "value MAIN.PAIR {\"X\":-2,\"Y\":70000}",
                           "value MAIN.FLAG true", "beyond error 1795", "no type error 1808"}) {
    EXPECT_NE(run.output.find(line), std::string::npos) << line << "\n" << run.output;
  }
  EXPECT_EQ(server.mostOpen.load(), 2) << "the client beside the fixture's connection";

  // tshark's AMS dissector reads every request and answer, none malformed: write, read, handle,
  // write and read by handle, release; the four sum commands (handles, write, read, release);
  // the upload information and symbols, the upload information and data types; then the
  // data-type requests and reads of the values by name, the read past the area's end and the
  // request for a type the target lacks.
  const std::optional<std::string> decoded = AmsDissected(simulator.Record());
  if (!decoded) return;
  EXPECT_EQ(*decoded,
            "3\t0\t\n3\t1\t\n2\t0\t\n2\t1\t\n9\t0\t\n9\t1\t\n"
            "3\t0\t\n3\t1\t\n2\t0\t\n2\t1\t\n3\t0\t\n3\t1\t\n"
            "9\t0\t\n9\t1\t\n9\t0\t\n9\t1\t\n9\t0\t\n9\t1\t\n9\t0\t\n9\t1\t\n"
            "2\t0\t\n2\t1\t\n2\t0\t\n2\t1\t\n2\t0\t\n2\t1\t\n2\t0\t\n2\t1\t\n"
            "9\t0\t\n9\t1\t\n9\t0\t\n9\t1\t\n2\t0\t\n2\t1\t\n9\t0\t\n9\t1\t\n2\t0\t\n2\t1\t\n"
            "2\t0\t\n2\t1\t\n9\t0\t\n9\t1\t\n");
}

// Two ads-client clients at once, beside the fixture's connection, each reading an area, a
// handle and both in sum reads while the other does.
TEST_F(AdsTargetTest, TwoThirdPartyClientsAreServedAtOnce) {
  const std::string folder = NX_ADS_PEER_DIR;
  if (!std::filesystem::exists(folder + "/node_modules/ads-client")) GTEST_SKIP() << "ads-client not installed";
  target.Set(kMemory, 100, Bytes{0x34, 0x12});
  const test::CommandRun run = test::RunCommand("node " + folder + "/ads_client_peer.js " +
                                                std::to_string(server.Port()) + " 5.12.34.56.1.1 851 two");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("done"), std::string::npos) << run.output;
  EXPECT_EQ(server.mostOpen.load(), 3);
  EXPECT_EQ(target.OpenHandles(), 0u);
}

}  // namespace
}  // namespace nx::sim::ads
