// The ADS library behind the real ADS wrapper, as the driver calls it, against the simulated
// ADS target over TCP: areas and symbols by handle, the target's errors passed through, the
// faults of a target that is silent, late, split, garbled or gone, and several threads on one
// connection.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "common/contract/ads_api.h"
#include "drivers/protocols/ads/ads_layouts.h"
#include "drivers/test_host/test_registry.h"
#include "drivers/twincat_optilogic/common/tcads/ads_connection.h"
#include "drivers/twincat_optilogic/tests/sim/ads/ads_target.h"
#include "drivers/twincat_optilogic/tests/sim/ads/ams_dissected.h"
#include "tests/sim/fault_plan.h"
#include "tests/sim/simulator.h"
#include "tests/sim/sockets.h"
#include "tests/support/wait_until.h"
#include "wrappers/wrapper_support/tests/wrapper_test.h"

namespace nx::tcads {
namespace {

using namespace nx::ads;
using namespace std::chrono_literals;
using sim::Bytes;
using sim::FaultKind;
using Clock = std::chrono::steady_clock;

// SetUp writes a route for this Net ID; a target without one would be sought at 5.12.34.56.
const AmsAddress kTarget{{5, 12, 34, 56, 1, 1}, 851};
constexpr std::uint32_t kMemory = 0x4020;

// The 8-byte AMS address the driver passes.
std::array<std::uint8_t, 8> AddressBytes(const AmsAddress& address) {
  // Six Net ID bytes come first, then the port with its low byte first: 851 is 0x0353, so bytes 6
  // and 7 are 0x53 and 0x03.
  std::array<std::uint8_t, 8> bytes{};
  std::copy(address.netId.begin(), address.netId.end(), bytes.begin());
  bytes[6] = static_cast<std::uint8_t>(address.port);
  bytes[7] = static_cast<std::uint8_t>(address.port >> 8);
  return bytes;
}

std::uint32_t U32(const std::uint8_t* bytes) {
  // The top byte is made unsigned before its shift, since a value of 0x80 or more would otherwise
  // move into the sign bit of an int.
  return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

// Each test gets its own simulated target and TCP server and reaches them through the wrapper's
// exports, so a call passes through the wrapper, the library and a real socket. The port is open
// when a test body starts, and a test that closes it must open it again to keep the closes paired.
class TcAdsTest : public wrapper_tests::WrapperTest {
 protected:
  void SetUp() override {
    target.AddArea(kMemory, 1024);
    target.AddSymbol({"MAIN.COUNTER", kMemory, 100, 2, "INT"});
    UseVendorLibrary(u"TcAdsDll", NX_TCADSDLL);
    // The server's port goes into the route, and both settings must be in place before portOpen
    // below, because the first open is what reads them.
    const std::string routes = "5.12.34.56.1.1=127.0.0.1:" + std::to_string(server.Port());
    driver_test::SetHostString(u"ADS", u"Routes", std::u16string(routes.begin(), routes.end()));
    driver_test::SetHostString(u"ADS", u"Local Net ID", u"127.0.0.1.1.1");
    ASSERT_NE(LoadWrapper(NX_ADSWRAP), nullptr);
    portOpen = Export<::ads::PortOpenFunction>("TCADSPORTOPEN");
    portClose = Export<::ads::PortCloseFunction>("TCADSPORTCLOSE");
    read = Export<::ads::SyncReadReqFunction>("TCADSSYNCREADREQ");
    write = Export<::ads::SyncWriteReqFunction>("TCADSSYNCWRITEREQ");
    readWrite = Export<::ads::SyncReadWriteReqFunction>("TCADSSYNCREADWRITEREQ");
    setTimeout = Export<::ads::SyncSetTimeoutFunction>("TCADSSYNCSETTIMEOUTQ");
    ASSERT_NE(portOpen(), 0);
  }
  void TearDown() override {
    // TearDown also runs after a fatal failure in SetUp, when the exports may not have been
    // fetched yet.
    if (portClose != nullptr) portClose();
  }

  // The size of `data` is the length asked for, so the caller sizes it before the call.
  LONG Read(std::uint32_t group, std::uint32_t offset, Bytes& data, const AmsAddress& to = kTarget) {
    auto address = AddressBytes(to);
    return read(address.data(), group, offset, static_cast<ULONG>(data.size()), data.data());
  }
  // `data` is taken by value because the export wants a pointer to non-const bytes.
  LONG Write(std::uint32_t group, std::uint32_t offset, Bytes data, const AmsAddress& to = kTarget) {
    auto address = AddressBytes(to);
    return write(address.data(), group, offset, static_cast<ULONG>(data.size()), data.data());
  }
  // A sum command of `group` through a read-write; the sub-requests' results, or nothing with
  // the call's result in `result`.
  std::optional<std::vector<SumResult>> Sum(std::uint32_t group, const std::vector<SumSubRequest>& subs,
                                            std::span<const std::uint8_t> data, LONG& result) {
    auto address = AddressBytes(kTarget);
    AmsBytes request = SumRequestData(group, subs, data);
    Bytes reply(SumReplyLength(group, subs));
    // A sum command carries the number of its sub-requests where other calls carry the offset.
    result = readWrite(address.data(), group, static_cast<ULONG>(subs.size()), static_cast<ULONG>(reply.size()),
                       reply.data(), static_cast<ULONG>(request.size()), request.data());
    // A result of 0 covers the call as a whole only; each sub-request has an error of its own in
    // the parsed reply.
    if (result != 0) return std::nullopt;
    return ParseSumReply(group, subs, reply);
  }

  LONG HandleOf(std::string name, std::uint32_t& handle) {
    auto address = AddressBytes(kTarget);
    std::uint8_t reply[4] = {};
    // The extra byte sends the name's terminating zero, which std::string keeps behind its
    // characters. The reply starts as zeros, so a failed call that writes nothing gives handle 0.
    const LONG result = readWrite(address.data(), kGroupSymbolHandleByName, 0, sizeof reply, reply,
                                  static_cast<ULONG>(name.size() + 1), name.data());
    handle = U32(reply);
    return result;
  }

  ::ads::PortOpenFunction portOpen = nullptr;
  ::ads::PortCloseFunction portClose = nullptr;
  ::ads::SyncReadReqFunction read = nullptr;
  ::ads::SyncWriteReqFunction write = nullptr;
  ::ads::SyncReadWriteReqFunction readWrite = nullptr;
  ::ads::SyncSetTimeoutFunction setTimeout = nullptr;

  // Each of these is built from the one above it. They are destroyed in reverse, so the server
  // goes before the simulator and the target it works on.
  sim::ads::AdsTarget target{kTarget};
  sim::Simulator simulator{target};
  sim::TcpServer server{simulator};
};

TEST_F(TcAdsTest, AreasAndSymbolsAreReadAndWrittenByHandle) {
  ASSERT_EQ(Write(kMemory, 10, {1, 2, 3, 4}), 0);
  EXPECT_EQ(target.Get(kMemory, 10, 4), (Bytes{1, 2, 3, 4}));
  // The read starts one byte ahead of the written ones, so the leading 0 shows that the write
  // began at offset 10 and not before.
  Bytes data(5);
  ASSERT_EQ(Read(kMemory, 9, data), 0);
  EXPECT_EQ(data, (Bytes{0, 1, 2, 3, 4}));

  // The low byte comes first: the counter holds 0x1234.
  target.Set(kMemory, 100, Bytes{0x34, 0x12});
  std::uint32_t handle = 0;
  // The name is in lower case although the symbol was added in upper case, so the lookup has to
  // ignore case.
  ASSERT_EQ(HandleOf("main.counter", handle), 0);
  Bytes value(2);
  ASSERT_EQ(Read(kGroupSymbolValueByHandle, handle, value), 0);
  EXPECT_EQ(value, (Bytes{0x34, 0x12}));
  ASSERT_EQ(Write(kGroupSymbolValueByHandle, handle, {7, 0}), 0);
  EXPECT_EQ(target.Get(kMemory, 100, 2), (Bytes{7, 0}));
  // Releasing a handle is a write whose data is the handle itself, low byte first; the offset
  // stays 0.
  Bytes handleBytes{static_cast<std::uint8_t>(handle), static_cast<std::uint8_t>(handle >> 8),
                    static_cast<std::uint8_t>(handle >> 16), static_cast<std::uint8_t>(handle >> 24)};
  ASSERT_EQ(Write(kGroupReleaseSymbolHandle, 0, handleBytes), 0);
  EXPECT_EQ(target.OpenHandles(), 0u);

  // A read-write that returns less than it may read (a handle with the symbol's size and type).
  auto address = AddressBytes(kTarget);
  std::string name = "MAIN.COUNTER";
  std::uint8_t info[64] = {};
  // The name goes without its terminating zero here, 12 bytes against the 13 that HandleOf sends.
  // The target answers with fewer than the 64 bytes of room, which must count as success.
  ASSERT_EQ(readWrite(address.data(), kGroupSymbolHandleByName, 0, sizeof info, info, static_cast<ULONG>(name.size()),
                      name.data()),
            0);
  // The handle takes the first four bytes of the answer, and the size follows it.
  EXPECT_EQ(U32(info + 4), 2u) << "the symbol's size";
  EXPECT_EQ(server.connections.load(), 1) << "one connection serves every call";
}

// Five sum calls in a row: get handles, write, read, get symbol infos, release the handles. Later
// calls use the handles of the first, so their order matters, and the last check counts exactly
// these five.
TEST_F(TcAdsTest, SumCommandsReachSeveralSymbolsInOneCall) {
  target.AddSymbol({"MAIN.FLAG", kMemory, 102, 1, "BOOL", 33});
  const std::string names = std::string("MAIN.COUNTER") + '\0' + "MAIN.FLAG" + '\0' + "MAIN.NONE" + '\0';
  const Bytes nameBytes(names.begin(), names.end());
  LONG result = -1;
  // Each sub-request gives group, offset, bytes to read and bytes to write. The write lengths cut
  // up the joined names: "MAIN.COUNTER" and its zero make 13, the two shorter names 10 each.
  const auto handles = Sum(kGroupSumReadWrite,
                           {{kGroupSymbolHandleByName, 0, 4, 13},
                            {kGroupSymbolHandleByName, 0, 4, 10},
                            {kGroupSymbolHandleByName, 0, 4, 10}},
                           nameBytes, result);
  ASSERT_TRUE(handles) << result;
  ASSERT_EQ((*handles)[0].error, 0u);
  ASSERT_EQ((*handles)[1].error, 0u);
  // The unknown name fails alone; the call and its two neighbours succeed.
  EXPECT_EQ((*handles)[2].error, kErrorSymbolNotFound);
  const std::uint32_t counter = U32((*handles)[0].data.data());
  const std::uint32_t flag = U32((*handles)[1].data.data());

  // The three data bytes are split 2 and 1 by the write lengths. COUNTER lies at offset 100 with
  // two bytes and FLAG at 102, so one Get of three bytes checks both.
  const auto written =
      Sum(kGroupSumWrite, {{kGroupSymbolValueByHandle, counter, 0, 2}, {kGroupSymbolValueByHandle, flag, 0, 1}},
          Bytes{0x39, 0x30, 1}, result);
  ASSERT_TRUE(written) << result;
  EXPECT_EQ(target.Get(kMemory, 100, 3), (Bytes{0x39, 0x30, 1}));
  // 0xDEAD is no handle the target gave out, so its sub-request must fail while the one before it
  // still brings its data.
  const auto values =
      Sum(kGroupSumRead, {{kGroupSymbolValueByHandle, counter, 2, 0}, {kGroupSymbolValueByHandle, 0xDEAD, 1, 0}}, {},
          result);
  ASSERT_TRUE(values) << result;
  EXPECT_EQ((*values)[0].data, (Bytes{0x39, 0x30}));
  EXPECT_EQ((*values)[1].error, sim::ads::kErrorInvalidHandle);

  // The first 23 bytes are the 13 of MAIN.COUNTER and the 10 of MAIN.FLAG, which leaves out the
  // unknown name.
  const auto infos =
      Sum(kGroupSumReadWrite, {{kGroupSymbolInfoByNameEx, 0, 64, 13}, {kGroupSymbolInfoByNameEx, 0, 64, 10}},
          std::span(nameBytes).first(23), result);
  ASSERT_TRUE(infos) << result;
  const auto flagEntry = ParseSymbolEntry((*infos)[1].data);
  ASSERT_TRUE(flagEntry);
  EXPECT_EQ(*flagEntry, (SymbolEntry{kMemory, 102, 1, 33, 0, "MAIN.FLAG", "BOOL", ""}));

  Bytes releases;
  for (const std::uint32_t handle : {counter, flag}) {
    for (int i = 0; i < 4; ++i) releases.push_back(static_cast<std::uint8_t>(handle >> (8 * i)));
  }
  const auto released = Sum(
      kGroupSumWrite, {{kGroupReleaseSymbolHandle, 0, 0, 4}, {kGroupReleaseSymbolHandle, 0, 0, 4}}, releases, result);
  ASSERT_TRUE(released) << result;
  EXPECT_EQ(target.OpenHandles(), 0u);

  // tshark's AMS dissector reads the five sum read-writes and their answers, none malformed.
  if (const std::optional<std::string> decoded = sim::ads::AmsDissected(simulator.Record())) {
    std::string expected;
    // One line for the request and one for its answer, for each of the five sum calls above; a
    // further call in this test would need its own pair.
    for (int i = 0; i < 5; ++i) expected += "9\t0\t\n9\t1\t\n";
    EXPECT_EQ(*decoded, expected);
  }
}

// Upload blocks larger than the replies of every day come whole.
TEST_F(TcAdsTest, TheUploadBlocksComeAsTheTargetHoldsThem) {
  // The offsets wrap at 500 to stay inside the 1024-byte area, so the last symbol, 1999, lies at
  // offset 499.
  for (int i = 0; i < 2000; ++i) {
    target.AddSymbol({"MAIN.VALUES_OF_A_LONG_NAME[" + std::to_string(i) + "]", kMemory,
                      static_cast<std::uint32_t>(i % 500), 2, "INT", 2});
  }
  // The members leave no gap: X takes bytes 0 and 1, Y bytes 2 to 5, which gives the size of 6.
  DataTypeEntry structure{.size = 6, .dataType = 65, .name = "ST_PAIR"};
  structure.members.push_back({.size = 2, .dataType = 2, .name = "X", .type = "INT"});
  structure.members.push_back({.size = 4, .offset = 2, .dataType = 19, .name = "Y", .type = "UDINT"});
  target.AddDataType(structure);
  // A dimension is a lower bound and a count, so {0, 2} stands for 0..1. Two by two elements of 2
  // bytes make the size of 8.
  target.AddDataType(
      {.size = 8, .dataType = 2, .name = "ARRAY [1..2,0..1] OF INT", .type = "INT", .dimensions = {{1, 2}, {0, 2}}});
  Bytes infoBytes(kUploadInfoBytes);
  ASSERT_EQ(Read(kGroupSymbolUploadInfo2, 0, infoBytes), 0);
  const auto info = ParseUploadInfo(infoBytes);
  ASSERT_TRUE(info);
  // The 2000 symbols added here and the MAIN.COUNTER of SetUp.
  EXPECT_EQ(info->symbolCount, 2001u);
  EXPECT_EQ(info->dataTypeCount, 2u);
  // The connection's usual reply room is 64 KiB. A block beyond it makes the connection build a
  // new link with more room, and without this check the test could pass without taking that path.
  EXPECT_GT(info->symbolLength, 64u * 1024);
  Bytes symbols(info->symbolLength);
  ASSERT_EQ(Read(kGroupSymbolUpload, 0, symbols), 0);
  EXPECT_EQ(symbols, target.SymbolBlock());
  // Entries vary in length, so the expected last entry is encoded just for its size, and that many
  // bytes are taken from the end of the block.
  const auto last = ParseSymbolEntry(std::span(symbols).last(
      SymbolEntryBytes({kMemory, 499, 2, 2, 0, "MAIN.VALUES_OF_A_LONG_NAME[1999]", "INT", ""}).size()));
  ASSERT_TRUE(last);
  EXPECT_EQ(last->name, "MAIN.VALUES_OF_A_LONG_NAME[1999]");
  Bytes dataTypes(info->dataTypeLength);
  ASSERT_EQ(Read(kGroupDataTypeUpload, 0, dataTypes), 0);
  EXPECT_EQ(dataTypes, target.DataTypeBlock());
  Bytes small(4);
  // An ordinary read has to work on the enlarged link, which is kept because its room is more than
  // enough.
  EXPECT_EQ(Read(kMemory, 0, small), 0) << "the calls after an upload";
}

TEST_F(TcAdsTest, TheTargetsErrorsAndTheLibrarysOwnComeBackUnchanged) {
  Bytes data(2);
  EXPECT_EQ(Read(0x9999, 0, data), static_cast<LONG>(sim::ads::kErrorInvalidGroup));
  // The area has 1024 bytes, so two bytes from offset 1023 would end one past it.
  EXPECT_EQ(Read(kMemory, 1023, data), static_cast<LONG>(sim::ads::kErrorInvalidOffset));
  std::uint32_t handle = 0;
  EXPECT_EQ(HandleOf("MAIN.NOTHERE", handle), static_cast<LONG>(kErrorSymbolNotFound));
  EXPECT_EQ(Read(kMemory, 0, data, {{0, 0, 0, 0, 1, 1}, 851}), static_cast<LONG>(kErrorNoRoute));
  auto address = AddressBytes(kTarget);
  EXPECT_EQ(read(address.data(), kMemory, 0, 2, nullptr), kErrorInvalidParameter);
  EXPECT_EQ(read(nullptr, kMemory, 0, 2, data.data()), kErrorInvalidParameter);
  // The data alone fills the largest packet, so together with the reply's headers it cannot fit.
  Bytes huge(kMaxAmsPacketBytes);
  EXPECT_EQ(Read(kMemory, 0, huge), static_cast<LONG>(kErrorInvalidSize)) << "a reply beyond an AMS packet";
  EXPECT_EQ(setTimeout(0), kErrorInvalidTimeout);
  EXPECT_EQ(Export<::ads::ReadStateReqFunction>("TCADSSYNCREADSTATEREQ")(address.data(), nullptr, nullptr),
            static_cast<LONG>(kErrorServiceNotSupported));
  // SetUp opened the port once, so this is the last close; the read and the second close after it
  // find no open port.
  EXPECT_EQ(portClose(), 0);
  EXPECT_EQ(Read(kMemory, 0, data), kErrorPortNotOpen);
  EXPECT_EQ(portClose(), kErrorPortNotOpen);
  // Opens again so that the close in TearDown has its partner.
  EXPECT_NE(portOpen(), 0);
}

// Each case faults one read of a value the case sets; the next read, with the device behaving,
// must give the value set after it, never an answer that came late.
TEST_F(TcAdsTest, FaultsGiveTheirErrorsWithinTheTimeOutAndNothingLateIsTaken) {
  constexpr LONG kTimeoutMs = 300;
  ASSERT_EQ(setTimeout(kTimeoutMs), 0);
  // The result is the library's own code: 1861 for no usable answer in time, 10054 for a
  // connection that was closed, 10061 for a refused connect, 10060 for one not answered, and 0
  // where the reply is merely slow. The garbled offsets count from the start of the frame: after
  // the 6-byte AMS/TCP header and the 32-byte AMS header comes a 4-byte result, so the read length
  // lies at 6 + 32 + 4 = 42.
  const struct {
    const char* name;
    sim::Fault fault;
    sim::ConnectFault connect;
    LONG result;
  } cases[] = {
      {"silent target", {.kind = FaultKind::Silent}, sim::ConnectFault::None, 1861},
      {"reply later than the time-out", {.kind = FaultKind::Late, .ms = 500}, sim::ConnectFault::None, 1861},
      {"reply with another invoke ID", {.kind = FaultKind::WrongSequence, .at = 7}, sim::ConnectFault::None, 1861},
      {"reply from another target", {.kind = FaultKind::OtherStation}, sim::ConnectFault::None, 1861},
      {"garbled AMS data length", {.kind = FaultKind::Garble, .at = 26, .value = 0x01}, sim::ConnectFault::None, 1861},
      {"garbled read length", {.kind = FaultKind::Garble, .at = 42, .value = 0x01}, sim::ConnectFault::None, 1861},
      {"noise ahead of the reply", {.kind = FaultKind::NoiseBefore}, sim::ConnectFault::None, 1861},
      {"hung up within the reply", {.kind = FaultKind::HangUp, .at = 10}, sim::ConnectFault::None, 10054},
      {"split reply", {.kind = FaultKind::Split, .at = 20, .ms = 50}, sim::ConnectFault::None, 0},
      {"reply byte by byte", {.kind = FaultKind::ByteByByte, .ms = 1}, sim::ConnectFault::None, 0},
      {"connection refused", {.kind = FaultKind::Silent}, sim::ConnectFault::Refuse, 10061},
      {"connect never accepted", {.kind = FaultKind::Silent}, sim::ConnectFault::NeverAccept, 10060},
  };
  // Two values are used up per case, so the twelve cases run from 1 to 24 and no value returns. An
  // answer left over from an earlier read therefore cannot pass for the current one.
  std::uint8_t next = 1;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    target.Set(kMemory, 0, Bytes{next, next});
    // The fault is set on the next request the simulator will count, which is the read below.
    simulator.SetPlan(sim::FaultPlan().On(simulator.Requests() + 1, c.fault).Connect(c.connect));
    // The server takes up the connect fault on its own time; connecting before that would miss it.
    ASSERT_TRUE(test::WaitUntil([&] { return server.Arranged() == c.connect; }));
    // A connect fault needs a fresh connect: the last port close ends the connection.
    if (c.connect != sim::ConnectFault::None) {
      // The connection opened by the earlier cases would otherwise be used again and no connect
      // would take place. The new one is made by the read below, not by portOpen.
      portClose();
      portOpen();
    }
    Bytes data(2);
    const auto start = Clock::now();
    EXPECT_EQ(Read(kMemory, 0, data), c.result);
    // The 400 ms on top of the time-out are slack for a busy machine; a call that waited out a
    // second time-out and more would fail here.
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(kTimeoutMs + 400));
    if (c.result == 0) {
      EXPECT_EQ(data, (Bytes{next, next}));
    }
    ++next;
    simulator.SetPlan({});
    // After most faults the connection is closed and the next read connects anew, so the connect
    // fault has to be lifted first.
    ASSERT_TRUE(test::WaitUntil([&] { return server.Arranged() == sim::ConnectFault::None; }));
    target.Set(kMemory, 0, Bytes{next, next});
    // In the late case the old reply is sent 500 ms after its request, about 200 ms after that
    // call gave up, so it can fall into this read. It was meant for a closed connection and must
    // not be taken.
    ASSERT_EQ(Read(kMemory, 0, data), 0);
    EXPECT_EQ(data, (Bytes{next, next})) << "the value of the read that behaved";
    ++next;
  }
}

TEST_F(TcAdsTest, SeveralThreadsShareOneConnection) {
  constexpr int kThreads = 4;
  constexpr int kReads = 50;
  // Each thread has four bytes of its own, at 200, 204, 208 and 212, filled with 1 to 4. A reply
  // handed to the wrong thread shows up as a wrong value.
  for (int i = 0; i < kThreads; ++i) target.Set(kMemory, 200 + 4 * i, Bytes(4, static_cast<std::uint8_t>(i + 1)));
  std::vector<std::thread> threads;
  std::atomic<int> good{0};
  for (int i = 0; i < kThreads; ++i) {
    // `i` is captured by value because the loop goes on changing it while the threads run.
    threads.emplace_back([&, i] {
      for (int n = 0; n < kReads; ++n) {
        Bytes data(4);
        // Successes are counted in an atomic and judged once after the joins; a failed or mixed-up
        // read simply leaves the total short of 200.
        if (Read(kMemory, 200 + 4 * i, data) == 0 && data == Bytes(4, static_cast<std::uint8_t>(i + 1))) ++good;
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(good.load(), kThreads * kReads);
  // The first calls may arrive together, and they too must end up on a single connection.
  EXPECT_EQ(server.connections.load(), 1);
}

}  // namespace
}  // namespace nx::tcads
