// Jobs of scan records against the simulated S7 controller over loopback: a block and a
// string read together, the failing item of an unknown data block alone, writes of a bit and
// an S7-300 counter, and the failure classes of refused, classed, malformed and missing replies.
#include "drivers/siemens/drv_s7_tcp/s7_job.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "drivers/kit/transport/sync_link.h"
#include "drivers/siemens/drv_s7_tcp/models.h"
#include "drivers/siemens/drv_s7_tcp/s7_link.h"
#include "drivers/siemens/tests/sim/s7/netlink_gateway.h"
#include "drivers/siemens/tests/sim/s7/s7_device.h"
#include "tests/sim/sockets.h"

namespace nx::s7tcp {
namespace {

namespace s7 = nx::protocols::s7;
using sim::Bytes;
using sim::FaultKind;

// Jobs run through the driver's own path: BuildJob encodes the entries, link_ sends them to the
// simulator, and JobOutcomes splits the reply back into one outcome an entry.
class S7JobTest : public ::testing::Test {
 protected:
  S7JobTest() : simulator_(device_) {
    // Data block 5 holds four plain bytes, then at offset 4 an S7 string: maximum length 10,
    // current length 2, then "AB". kBlock and kString depend on this layout.
    device_.SetArea(0x84, 5, {0x00, 0x01, 0x02, 0x03, 0x0A, 0x02, 'A', 'B', 0, 0, 0, 0});
    device_.SetArea(0x83, 0, Bytes(16, 0));
    device_.SetArea(0x1C, 0, Bytes(20, 0));
    // The session draws from the same references_ as Run, so the setup and the jobs never share a
    // number in flight.
    session_ = std::make_unique<S7Session>(PartnerOf(kS7300, 0, 0, 3, 0, 2), references_);
    link_ = std::make_unique<kit::SyncStreamClient>(TpktFramer(), matcher_, S7LinkRules(2000, 30000));
    // The link keeps a plain pointer to the session, so session_ must outlive link_; members are
    // destroyed in reverse order of declaration, which ends the link first.
    link_->TheLink().SetSession(session_.get());
  }

  // Sends one job and returns its outcomes in the order of the entries. The same reference goes
  // into the job and into JobOutcomes, which needs it to tell the job's reply from another's. The
  // first call also brings up the connection and the setup.
  std::vector<EntryOutcome> Run(std::span<const JobEntry> entries, bool write) {
    const std::uint16_t reference = references_.Next();
    const kit::SyncOutcome outcome = link_->Request(peer_, BuildJob(reference, entries, write), 1000);
    return JobOutcomes(outcome, reference, entries, write);
  }

  // The order of declaration matters: the simulator refers to the codec, the server to the
  // simulator, and peer_ needs the server's endpoint.
  sim::S7DeviceCodec device_;
  sim::Simulator simulator_;
  sim::TcpServer server_{simulator_};
  const kit::LinkPeer peer_{.remote = server_.Endpoint()};
  PduReferences references_{false};
  S7ReplyMatcher matcher_{false};
  std::unique_ptr<S7Session> session_;
  std::unique_ptr<kit::SyncStreamClient> link_;
};

// An entry without a bit (-1) and without a value. A write fills in value afterwards, since the
// direction is chosen when the job is built, not in the entry.
JobEntry Read(const s7::ItemPlace& place, const s7::Coding& coding, DATATYPE type, std::uint32_t dataSize) {
  return {.place = place, .coding = coding, .type = type, .dataSize = dataSize, .bit = -1, .value = {}};
}

const JobEntry kBlock = Read({s7::MemoryClass::DataBlock, 5, 0}, {}, DATATYPE_BYTE, 4);
// For a string, dataSize counts characters without the header: 4 here asks the controller for 6
// bytes.
const JobEntry kString =
    Read({s7::MemoryClass::DataBlock, 5, 4}, {.format = s7::ValueFormat::S7String}, DATATYPE_STRING, 4);
// The fixture sets no data block 9, so the controller answers this item with an error.
const JobEntry kMissing = Read({s7::MemoryClass::DataBlock, 9, 0}, {}, DATATYPE_BYTE, 2);

// The missing block stands between two good items, so a splitter that lost its place after a
// failed item would give the string wrong bytes.
TEST_F(S7JobTest, ReadsDeliverEachItemAndAnUnknownBlockFailsAlone) {
  const JobEntry entries[] = {kBlock, kMissing, kString};
  const std::vector<EntryOutcome> outcomes = Run(entries, false);
  ASSERT_EQ(outcomes.size(), 3u);
  EXPECT_EQ(outcomes[0].failure, JobFailure::None);
  EXPECT_EQ(outcomes[0].bytes, (Bytes{0x00, 0x01, 0x02, 0x03}));
  EXPECT_EQ(outcomes[1].failure, JobFailure::DataAccess);
  EXPECT_EQ(outcomes[1].code, 0x0A);
  EXPECT_EQ(outcomes[2].failure, JobFailure::None);
  EXPECT_EQ(outcomes[2].bytes, (Bytes{0x0A, 0x02, 'A', 'B', 0, 0})) << "the string and its two header bytes";
}

// The constructor zeroes both areas, so the bytes read back show just what these writes stored.
TEST_F(S7JobTest, WritesOfABitAndACounterAreStored) {
  const JobEntry entries[] = {
      {.place = {s7::MemoryClass::Flags, 0, 10},
       .coding = {},
       .type = DATATYPE_BOOLEAN,
       .dataSize = 1,
       .bit = 3,
       .value = {0x01}},
      {.place = {s7::MemoryClass::Counter, 0, 10},
       .coding = {.memoryClass = s7::MemoryClass::Counter},
       .type = DATATYPE_WORD,
       .dataSize = 2,
       .bit = -1,
       .value = s7::EncodeInteger(DATATYPE_WORD, 123, {.memoryClass = s7::MemoryClass::Counter})},
  };
  const std::vector<EntryOutcome> outcomes = Run(entries, true);
  EXPECT_EQ(outcomes[0].failure, JobFailure::None);
  EXPECT_EQ(outcomes[1].failure, JobFailure::None);
  // The value sent is 0x01, not a mask; the bit number goes with the address, and bit 3 of byte 10
  // becomes 1 << 3 = 0x08.
  EXPECT_EQ(device_.Area(0x83, 0)[10], 0x08);
  // An S7-300 counter holds its count as BCD, so 123 is stored as 0x01 0x23. The place is a byte
  // offset: 10 is counter 5.
  EXPECT_EQ(device_.Area(0x1C, 0)[10], 0x01);
  EXPECT_EQ(device_.Area(0x1C, 0)[11], 0x23);
}

// The plan counts requests, so the four runs must keep this order, and a reconnection between them
// would shift the later faults by its own connect and setup.
TEST_F(S7JobTest, FailedRepliesFailEveryItemWithTheirClass) {
  // Requests: 1 connect, 2 setup, then one read each.
  simulator_.SetPlan(sim::FaultPlan()
                         .On(3, {.kind = FaultKind::OwnFault, .value = 0x85, .custom = sim::S7DeviceCodec::ErrorClass})
                         .On(4, {.kind = FaultKind::OwnFault, .value = 0x02, .custom = sim::S7DeviceCodec::ErrorTpdu})
                         .On(5, {.kind = FaultKind::Garble, .at = 20, .value = 0x01, .fixCheck = true})
                         .On(6, {.kind = FaultKind::Silent}));
  // Two entries, so that a failure of the whole reply can be seen on an item other than the first.
  const JobEntry entries[] = {kBlock, kString};
  const std::vector<EntryOutcome> classed = Run(entries, false);
  EXPECT_EQ(classed[0].failure, JobFailure::Protocol);
  EXPECT_EQ(classed[1].errorClass, 0x85);
  const std::vector<EntryOutcome> refused = Run(entries, false);
  EXPECT_EQ(refused[1].failure, JobFailure::Transport);
  EXPECT_EQ(refused[1].code, 0x02);
  // Byte 20 is the reply's item count, after 4 bytes of TPKT, 3 of COTP, 12 of S7 header and the
  // function. It no longer says 2, so no item can be trusted to match its entry.
  const std::vector<EntryOutcome> garbled = Run(entries, false);
  EXPECT_EQ(garbled[0].failure, JobFailure::Frame) << "an item count of another job";
  EXPECT_EQ(garbled[1].failure, JobFailure::Frame);
  // No reply comes, so this run waits out the whole 1000 ms.
  const std::vector<EntryOutcome> silent = Run(entries, false);
  EXPECT_EQ(silent[0].failure, JobFailure::NoResponse);
  EXPECT_EQ(silent[1].failure, JobFailure::NoResponse);
}

TEST(S7NetLinkJob, OneEntryAFrameThroughTheGateway) {
  sim::NetLinkGatewayCodec gateway;
  gateway.SetArea(2, '1', 10, {0x11, 0x22, 0x33, 0x44});
  gateway.SetArea(2, '5', 0, Bytes(8, 0));
  sim::Simulator simulator(gateway);
  sim::TcpServer server(simulator);
  const kit::LinkPeer peer{.remote = server.Endpoint()};
  PduReferences references(true);
  S7ReplyMatcher matcher(true);
  kit::SyncStreamClient link(NetLinkFramer(), matcher, S7LinkRules(2000, 30000));
  // Builds, sends and checks one entry, as a NetLink frame carries a single item. The reference is
  // one byte in the frame; references was made for NetLink and wraps after 255, so the cast loses
  // nothing.
  auto run = [&](const JobEntry& entry, bool write) {
    const auto reference = static_cast<std::uint8_t>(references.Next());
    const std::optional<s7::Frame> frame = BuildNetLinkJob(reference, 2, entry, write);
    EXPECT_TRUE(frame.has_value());
    return NetLinkOutcome(link.Request(peer, *frame, 1000), reference, entry, write);
  };
  const EntryOutcome word = run(Read({s7::MemoryClass::DataBlock, 10, 2}, {}, DATATYPE_WORD, 2), false);
  EXPECT_EQ(word.failure, JobFailure::None);
  EXPECT_EQ(word.bytes, (Bytes{0x33, 0x44}));
  JobEntry counter =
      Read({s7::MemoryClass::Counter, 0, 4}, {.memoryClass = s7::MemoryClass::Counter}, DATATYPE_WORD, 2);
  // Already in the counter's BCD form, 123, as BuildNetLinkJob is given the bytes to send.
  counter.value = {0x01, 0x23};
  EXPECT_EQ(run(counter, true).failure, JobFailure::None);
  EXPECT_EQ(gateway.Area(2, '5', 0), (Bytes{0, 0, 0, 0, 0x01, 0x23, 0, 0})) << "counter 2, two bytes each";
  // The gateway refuses the whole frame, so an unknown block is a Protocol failure here, where a
  // direct job reports DataAccess for the item.
  const EntryOutcome missing = run(Read({s7::MemoryClass::DataBlock, 11, 0}, {}, DATATYPE_WORD, 2), false);
  EXPECT_EQ(missing.failure, JobFailure::Protocol);
  EXPECT_EQ(missing.code, 0x0A);
  // Peripheral inputs have no NetLink request, so no frame is built and nothing is sent.
  EXPECT_FALSE(BuildNetLinkJob(1, 2, Read({s7::MemoryClass::PeripheralInputs, 0, 0}, {}, DATATYPE_WORD, 2), false));
}

// The items of each request when the entries are packed in order.
std::vector<std::size_t> Packed(const std::vector<JobEntry>& entries, bool write) {
  std::vector<std::size_t> requests;
  kit::RequestPacker packer(kPduBudget);
  for (const JobEntry& entry : entries) {
    const EntryCost cost = CostOf(entry, write);
    // A refused entry is not counted in the packer: the request is closed with the items before
    // it, and the entry is added again as the first of the next.
    if (!packer.Add(cost.request, cost.reply)) {
      requests.push_back(packer.Items());
      packer.Reset();
      packer.Add(cost.request, cost.reply);
    }
  }
  // The last request is still open after the loop; an empty list gives no request at all.
  if (packer.Items() != 0) requests.push_back(packer.Items());
  return requests;
}

// A request closes when either its own bytes or its reply's would pass the budget, so the cases
// below make first one and then the other the limit.
TEST(S7JobPacking, RequestsFitOnePdu) {
  const JobEntry small = Read({s7::MemoryClass::DataBlock, 1, 0}, {}, DATATYPE_BYTE, 4);
  // Twelve request bytes a read item: 18 of them fill the request's 226 bytes.
  EXPECT_EQ(Packed(std::vector<JobEntry>(21, small), false), (std::vector<std::size_t>{18, 3}));
  // Twelve bit writes take 12 * 18 = 216 bytes; a thirteenth would make 234, over 226.
  JobEntry bit = small;
  bit.type = DATATYPE_BOOLEAN;
  bit.dataSize = 1;
  bit.value = {1};
  EXPECT_EQ(Packed(std::vector<JobEntry>(21, bit), true), (std::vector<std::size_t>{12, 9}))
      << "18 request bytes a bit write";
  // The request side has ample room here, at 12 bytes an item; it is the reply that the large
  // block fills.
  const JobEntry full = Read({s7::MemoryClass::DataBlock, 1, 0}, {}, DATATYPE_BYTE, 222);
  EXPECT_EQ(Packed({full, small, small}, false), (std::vector<std::size_t>{1, 2})) << "a 222-byte block alone";
  // Two strings need just 24 request bytes but 2 * 117 = 234 reply bytes, so the reply splits
  // them.
  const JobEntry string =
      Read({s7::MemoryClass::DataBlock, 1, 0}, {.format = s7::ValueFormat::S7String}, DATATYPE_STRING, 110);
  EXPECT_EQ(Packed({string, string}, false), (std::vector<std::size_t>{1, 1})) << "117 reply bytes each";
  // A write costs 17 bytes plus its data: 17 + 1 for the bit above, 17 + 4 = 21 here. Ten make
  // 210, and an eleventh would make 231.
  JobEntry write = small;
  write.value = {1, 2, 3, 4};
  EXPECT_EQ(CostOf(write, true).request, 21u);
  EXPECT_EQ(Packed(std::vector<JobEntry>(11, write), true), (std::vector<std::size_t>{10, 1}));
}

}  // namespace
}  // namespace nx::s7tcp
