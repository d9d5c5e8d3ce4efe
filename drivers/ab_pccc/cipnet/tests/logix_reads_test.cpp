// Logix tags read and written through the shipped module against the Logix simulator: the
// requests the channel packs (one Multiple Service Packet per device, the project check first,
// no two devices in one), the values that reach the server's tags, a write of a tag never read,
// and a controller that stops answering.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/values/datatype.h"
#include "drivers/ab_pccc/cipnet/tests/connection_test_host.h"
#include "drivers/ab_pccc/cipnet/tests/logix_module_fixture.h"
#include "drivers/ab_pccc/cipnet/tests/npm_clients.h"
#include "drivers/ab_pccc/tests/sim/logix/logix_sim.h"
#include "drivers/protocols/enip/multiple_service.h"
#include "drivers/protocols/enip/tag_services.h"
#include "drivers/test_host/driver_host.h"
#include "drivers/test_host/test_registry.h"
#include "platform/com/bstr.h"
#include "platform/com/variant.h"
#include "tests/sim/sockets.h"
#include "tests/support/command_run.h"

namespace nx::cipnet {
namespace {

using namespace std::chrono_literals;
using driver_test::DriverHost;
using driver_test::FakeDevice;
using driver_test::FakeTag;
using driver_test::TagReport;
using Bytes = std::vector<std::uint8_t>;

// Seeds the controller with the tags the tests share. Several tests expect these exact numbers (42
// from Counter, -7 from Other), so a changed value here must be changed there too.
class LogixReadsTest : public LogixModuleTest {
 protected:
  // The tags go into the controller before the base SetUp runs, so they exist before anything it
  // brings up could ask for them.
  void SetUp() override {
    controller.SetDints("Counter", {42});
    controller.SetDints("Other", {-7});
    controller.SetDints("Arr", {1, 2, 3, 4, 5});
    LogixModuleTest::SetUp();
  }
};

// Packets gives one entry per Multiple Service Packet, each a list of its embedded services as raw
// bytes, so packet[0] is the project check and packet[i][0] is the service code of the i-th read.
TEST_F(LogixReadsTest, TagsOfADeviceGoInOnePacketBehindTheProjectCheck) {
  FakeDevice& device = AddDevice(u"Device1", 1);
  FakeTag& counter = Scan(device, u"Counter", u"Counter", DATATYPE_LONG);
  FakeTag& other = Scan(device, u"Other", u"Other", DATATYPE_LONG);
  FakeTag& array = Scan(device, u"Arr", u"Arr{5}", DATATYPE_LONG_ARRAY);
  ASSERT_TRUE(Until([&] { return Good(counter) && Good(other) && Good(array); })) << simulator.Record().Dump();
  EXPECT_EQ(counter.reports.Events().back().number, 42);
  EXPECT_EQ(other.reports.Events().back().number, -7);

  // Scanning goes on while the test looks, so the record is read once and the checks below work on
  // one list.
  const auto packets = Packets(simulator);
  ASSERT_FALSE(packets.empty());
  // The count of 4 (the check, Counter, Other, Arr) holds only if the three tags are due by the
  // time the first packet is built; a late tag would go in a later one.
  EXPECT_EQ(packets.front().size(), 4u) << "the project check and three reads";
  // Later packets may carry fewer tags, depending on which are due, so the loop checks the order
  // and kind of the services and not their number.
  for (const auto& packet : packets) {
    ASSERT_FALSE(packet.empty());
    EXPECT_EQ(packet.front()[0], enip::kServiceGetAttributeList) << "the project check goes first";
    for (std::size_t i = 1; i < packet.size(); ++i) EXPECT_EQ(packet[i][0], enip::kServiceReadTagFragmented);
  }
}

TEST_F(LogixReadsTest, ALongArrayIsReadInFragmentsAndDecodedOnce) {
  std::vector<std::int32_t> values(600);
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = static_cast<std::int32_t>(i * 3);
  controller.SetDints("Big", values);
  // 600 DINTs are 2,400 bytes, so at 800 bytes a reply the read takes three requests, at byte
  // offsets 0, 800 and 1600.
  controller.SetFragmentBytes(800);
  FakeDevice& device = AddDevice(u"Device1", 1);
  FakeTag& big = Scan(device, u"Big", u"Big{600}", DATATYPE_LONG_ARRAY);
  ASSERT_TRUE(Until([&] { return Good(big); })) << simulator.Record().Dump();
  // The scan stops before the reports are counted, because another complete read could add a
  // second one.
  host->StopScan(big);
  EXPECT_EQ(big.reports.Count(), 1u) << "one value, from all three fragments";
  std::vector<std::uint32_t> offsets;
  for (const auto& packet : Packets(simulator)) {
    // The project check travels with each fragment's request too, hence two services and not one.
    ASSERT_EQ(packet.size(), 2u) << "the long read goes alone";
    const Bytes& read = packet[1];
    // An embedded read is the service code, the path length in 16-bit words, the path, a two-byte
    // element count and a four-byte offset. For "Big" the path is 6 bytes (0x91, 3, three letters,
    // a pad), so read[1] is 3 and the offset starts at 2 + 6 + 2 = 10.
    const std::size_t at = 2 + read[1] * 2 + 2;
    // The offset is little-endian. The top byte is widened to 32 unsigned bits first, since
    // shifting a promoted int by 24 could run into its sign bit.
    offsets.push_back(read[at] | (read[at + 1] << 8) | (read[at + 2] << 16) | (std::uint32_t{read[at + 3]} << 24));
  }
  // A second scan may have begun before StopScan took effect, so more than three requests are
  // allowed and the first three are compared.
  ASSERT_GE(offsets.size(), 3u);
  EXPECT_EQ(std::vector<std::uint32_t>(offsets.begin(), offsets.begin() + 3),
            (std::vector<std::uint32_t>{0, 800, 1600}));
}

TEST_F(LogixReadsTest, ATagsOwnCipErrorIsLoggedOnceAndSparesTheOthers) {
  FakeDevice& device = AddDevice(u"Device1", 1);
  FakeTag& counter = Scan(device, u"Counter", u"Counter", DATATYPE_LONG);
  FakeTag& missing = Scan(device, u"Missing", u"Missing", DATATYPE_LONG);
  // Counts the bad reports of the missing tag at the moment of the call, so the wait below can
  // poll it.
  const auto bad = [&] { return missing.reports.CountIf([](const TagReport& r) { return !r.good; }); };
  // Three bad reports mean the read failed repeatedly; only then does the single log entry
  // expected below show that repeats are not logged.
  ASSERT_TRUE(Until([&] { return Good(counter) && bad() >= 3; })) << simulator.Record().Dump();
  EXPECT_EQ(counter.reports.Events().back().number, 42);
  EXPECT_FALSE(device.GetErrorState()) << "the packet's status 0x1E is the tag's alone";
  EXPECT_EQ(host->Log().CountIf([](const driver_test::LogLine& line) {
    return line.text.find(u"Unable to read tag 'Missing' on device") != std::u16string::npos;
  }),
            1u);
}

// Both devices have a tag at the address Other, with 5 on one controller and -7 on the other, so a
// request sent to the wrong device would show up as a wrong value.
TEST_F(LogixReadsTest, DevicesNeverShareARequest) {
  // The second device is a controller of its own, so that each device's requests are told apart.
  sim::LogixSimulator secondController;
  secondController.SetDints("Other", {5});
  sim::Simulator secondSimulator{secondController};
  // The second server listens on the next address after the fixture's server, because the two use
  // the same port number.
  sim::TcpServer secondServer{secondSimulator, server.Endpoint().address + 1, 44818};
  FakeDevice& first = AddDevice(u"Device1", 1);
  FakeDevice& second = AddDevice(u"Device2", 2);
  // The device gets the second server's address before its first tag is scanned.
  second.SetStringId(LogixDeviceId(secondServer.Endpoint().address).c_str());
  // The tags are added in the order first, second, first device, so packing them simply in order
  // of arrival would mix the devices.
  FakeTag& a = Scan(first, u"A", u"Counter", DATATYPE_LONG);
  FakeTag& b = Scan(second, u"B", u"Other", DATATYPE_LONG);
  FakeTag& c = Scan(first, u"C", u"Other", DATATYPE_LONG);
  ASSERT_TRUE(Until([&] { return Good(a) && Good(b) && Good(c); })) << simulator.Record().Dump();
  EXPECT_EQ(b.reports.Events().back().number, 5);
  EXPECT_EQ(c.reports.Events().back().number, -7);
  // At most the check, A and C. The limit is not an exact count, as A and C may also come due in
  // separate passes.
  for (const auto& packet : Packets(simulator)) EXPECT_LE(packet.size(), 3u);
  for (const auto& packet : Packets(secondSimulator)) EXPECT_EQ(packet.size(), 2u) << "the second device's tag alone";
}

// The tag is added without Scan, so the read seen in the first packet comes from the write itself.
// In writes, a nonzero result means success and 0 means failure.
TEST_F(LogixReadsTest, AWriteOfATagNeverReadReadsFirst) {
  FakeDevice& device = AddDevice(u"Device1", 1);
  FakeTag& counter = device.AddTag(u"Counter", u"Counter", DATATYPE_LONG, 100);
  counter.readWrite = 1;
  ASSERT_TRUE(host->AddTag(counter));
  VARIANT value;
  value.vt = VT_I4;
  value.lVal = 1234;
  ASSERT_TRUE(host->WriteValue(counter, value, 7));
  ASSERT_TRUE(Until([&] { return counter.writes.Count() > 0; })) << simulator.Record().Dump();
  EXPECT_NE(counter.writes.Events().front().result, 0);
  EXPECT_EQ(controller.Dints("Counter"), std::vector<std::int32_t>{1234});
  const auto packets = Packets(simulator);
  ASSERT_GE(packets.size(), 2u);
  // Index 0 of each packet is the project check, so [1][0] is the service code of the first tag
  // request: a read in the first packet, the write in the second.
  EXPECT_EQ(packets[0][1][0], enip::kServiceReadTagFragmented);
  EXPECT_EQ(packets[1][1][0], enip::kServiceWriteTagFragmented);

  // A tag the controller does not have fails its read, and so its write completes as failed.
  FakeTag& missing = device.AddTag(u"Missing", u"Missing", DATATYPE_LONG, 100);
  missing.readWrite = 1;
  ASSERT_TRUE(host->AddTag(missing));
  // The same value is written under another handle. The missing tag has its own writes list, so
  // Counter's earlier completion cannot satisfy the wait.
  ASSERT_TRUE(host->WriteValue(missing, value, 8));
  ASSERT_TRUE(Until([&] { return missing.writes.Count() > 0; })) << simulator.Record().Dump();
  EXPECT_EQ(missing.writes.Events().front().result, 0);
}

// Bit 3 is 0x0008 in the word. Setting it takes OR 0x0008 with AND 0xFFFF; clearing it takes OR
// 0x0000 with AND 0xFFF7. The other 15 bits pass through unchanged either way.
TEST_F(LogixReadsTest, ABitOfAnIntIsWrittenByReadModifyWrite) {
  controller.SetTag("Flags", 0xC3, 2, {0x00, 0x00});
  FakeDevice& device = AddDevice(u"Device1", 1);
  FakeTag& bit = device.AddTag(u"Bit", u"Flags.3", DATATYPE_BOOLEAN, 100);
  bit.readWrite = 1;
  ASSERT_TRUE(host->AddTag(bit));
  // The set must come before the clear: the word starts at zero, so clearing first would leave it
  // as it was and prove nothing.
  const struct {
    bool value;
    Bytes word;
    Bytes masks;  // size, OR, AND
  } kCases[] = {
      {true, {0x08, 0x00}, {0x02, 0x00, 0x08, 0x00, 0xFF, 0xFF}},
      {false, {0x00, 0x00}, {0x02, 0x00, 0x00, 0x00, 0xF7, 0xFF}},
  };
  DWORD handle = 1;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.value);
    // Completions and the recorded traffic are cleared for each case, so that the wait and the
    // packet examined below belong to this write and not to the one before.
    bit.writes.Clear();
    simulator.Record().Clear();
    VARIANT value;
    value.vt = VT_BOOL;
    value.boolVal = c.value ? VARIANT_TRUE : VARIANT_FALSE;
    ASSERT_TRUE(host->WriteValue(bit, value, handle++));
    ASSERT_TRUE(Until([&] { return bit.writes.Count() > 0; })) << simulator.Record().Dump();
    EXPECT_NE(bit.writes.Events().front().result, 0);
    EXPECT_EQ(controller.TagBytes("Flags"), c.word);
    const auto packets = Packets(simulator);
    ASSERT_FALSE(packets.empty());
    // The last packet is taken, not the first, because a tag's first write may be preceded by a
    // read.
    const Bytes& service = packets.back()[1];
    ASSERT_EQ(service[0], enip::kServiceReadModifyWrite);
    // Skips the service code, the path length byte and the path; what is left is the mask size
    // followed by the two masks.
    EXPECT_EQ(Bytes(service.begin() + 2 + service[1] * 2, service.end()), c.masks);
  }
}

// This is the device's single tag, so any connection or byte seen by the simulator would have to
// come from it. Its value must turn good without either.
TEST_F(LogixReadsTest, StatisticsTagsMakeNoTraffic) {
  FakeDevice& device = AddDevice(u"Device1", 1);
  FakeTag& elapsed = Scan(device, u"Elapsed", u"_PSElapsedTime", DATATYPE_DOUBLE);
  ASSERT_TRUE(Until([&] { return Good(elapsed); }));
  EXPECT_EQ(server.connections.load(), 0);
  EXPECT_TRUE(simulator.Record().BytesOf(sim::Direction::ToDevice).empty());
}

// The symbol an embedded read or write names (its first, symbolic, segment).
std::string SymbolOf(const Bytes& service) {
  // Byte 2 opens the path: 0x91 marks a symbolic segment, byte 3 is its length and the characters
  // follow, so 91 02 'T' '7' gives "T7". A service that is too short or starts with another
  // segment, such as the project check, gives an empty name. The length is tested first so that
  // bytes 2 and 3 can be read.
  if (service.size() < 4 || service[2] != 0x91 || service.size() < 4u + service[3]) return {};
  return std::string(service.begin() + 4, service.begin() + 4 + service[3]);
}

// With 20 tags due on a device in error, 13 are reported bad without being sent and the other 7 go
// in the first packet. The test tells the two groups apart by the names in that packet and then
// compares each tag's first report.
TEST_F(LogixReadsTest, ADeviceInErrorReleasesAtMostThirteenPlainReadsAPassEachOnce) {
  constexpr int kTags = 20;
  FakeDevice& device = AddDevice(u"Device1", 1);
  // The error state is set before a tag is added, so the first pass already runs under it.
  device.SetErrorState(true);
  std::vector<FakeTag*> tags;
  for (int i = 0; i < kTags; ++i) {
    const std::string name = "T" + std::to_string(i);
    // Each tag holds its own index, which lets the end of the test detect values delivered to the
    // wrong tag.
    controller.SetDints(name, {i});
    const std::u16string wide(name.begin(), name.end());
    tags.push_back(&Scan(device, wide.c_str(), wide.c_str(), DATATYPE_LONG));
  }
  const auto reported = [&] {
    return std::all_of(tags.begin(), tags.end(), [](FakeTag* t) { return !t->reports.Events().empty(); });
  };
  // Both conditions are needed: the packet tells which tags were sent, and the first report of
  // each tag tells what became of it.
  ASSERT_TRUE(Until([&] { return !Packets(simulator).empty() && reported(); })) << simulator.Record().Dump();
  const std::vector<Bytes> first = Packets(simulator).front();
  std::set<std::string> sent;
  // Starts at 1 to leave out the project check, which would otherwise add an empty name to the
  // set.
  for (std::size_t i = 1; i < first.size(); ++i) sent.insert(SymbolOf(first[i]));
  EXPECT_EQ(sent.size(), static_cast<std::size_t>(kTags - 13)) << "13 released, the 14th on sent";
  for (int i = 0; i < kTags; ++i) {
    const FakeTag& tag = *tags[static_cast<std::size_t>(i)];
    ASSERT_FALSE(tag.reports.Events().empty());
    const bool released = !sent.contains("T" + std::to_string(i));
    // The first report is compared, not the latest, since a released tag turns good on a later
    // pass.
    EXPECT_EQ(!tag.reports.Events().front().good, released) << "T" << i;
  }
  // A released tag goes on the next pass: every tag reads in the end.
  ASSERT_TRUE(Until([&] { return std::all_of(tags.begin(), tags.end(), [](FakeTag* t) { return Good(*t); }); }))
      << simulator.Record().Dump();
  for (int i = 0; i < kTags; ++i) {
    EXPECT_EQ(tags[static_cast<std::size_t>(i)]->reports.Events().back().number, i);
  }
}

// The requests of a command (and CIP service) the controller got, in order.
std::size_t CountOf(const sim::Simulator& simulator, std::uint8_t command, int service = -1) {
  // With service left at -1, each frame of the command counts. Otherwise the CIP service code is
  // looked for at byte 40, right after the 24 + 16 bytes, and a frame too short to have it is not
  // counted.
  std::size_t count = 0;
  for (const Bytes& frame : simulator.Record().BytesOf(sim::Direction::ToDevice)) {
    // The encapsulation command is a little-endian 16-bit field, so the first byte is enough to
    // tell 0x65 (Register Session) from 0x6F (SendRRData).
    if (frame.empty() || frame[0] != command) continue;
    // SendRRData: 24 header bytes, 16 of the two items' heads and the interface and time-out.
    if (service < 0 || (frame.size() > 40 && frame[40] == service)) ++count;
  }
  return count;
}

// The rows cover the different outcomes of a failed packet. With 0x6A the tags are kept and go
// again over a new Forward Open. With CIP status 0x08 they fail and both session and connection
// are renewed. With the other two they fail, but the connection stays as it is.
TEST_F(LogixReadsTest, AFailedPacketFailsOrRequeuesAllItsTagsByItsStatus) {
  constexpr std::uint8_t kForwardOpen = 0x54;
  const struct {
    const char* name;
    int custom;
    std::uint8_t value;
    std::uint64_t requests;  // faulted in a row: twice shows the message is logged once
    bool tagsFail;
    const char16_t* logged;  // once, or nothing
    bool newSession;         // the connection was closed before the tags read again
    bool newConnection;      // a Forward Open followed
  } kCases[] = {
      {"encapsulation 0x6A renews the connection ID", sim::kEncapStatus, 0x6A, 1, false, nullptr, false, true},
      {"encapsulation 0x02", sim::kEncapStatus, 0x02, 2, true, u"Encapsulation error occurred", false, false},
      {"CIP status 0x08 closes", sim::kCipStatus, 0x08, 1, true, u"Error occurred during a request", true, true},
      {"CIP status 0x05", sim::kCipStatus, 0x05, 2, true, u"Error occurred during a request", false, false},
  };
  FakeDevice& device = AddDevice(u"Device1", 1);
  FakeTag& counter = Scan(device, u"Counter", u"Counter", DATATYPE_LONG);
  FakeTag& other = Scan(device, u"Other", u"Other", DATATYPE_LONG);
  // The session and the connection exist before the first row, so once the record is cleared any
  // Register Session or Forward Open found in it is a renewal.
  ASSERT_TRUE(Until([&] { return Good(counter) && Good(other); })) << simulator.Record().Dump();
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    counter.reports.Clear();
    other.reports.Clear();
    host->Log().Clear();
    simulator.Record().Clear();
    const sim::Fault fault{.kind = sim::FaultKind::OwnFault, .value = c.value, .custom = c.custom};
    // The plan counts requests from 1, so Requests() + 1 aims at the next one, and c.requests says
    // how many in a row are answered with the fault.
    simulator.SetPlan(sim::FaultPlan().For(simulator.Requests() + 1, c.requests, fault));
    ASSERT_TRUE(Until([&] { return simulator.Requests() > 0 && Good(counter) && Good(other); }))
        << simulator.Record().Dump();
    // The first report after the clearing shows what the faulted packet did; the latest is already
    // good again by now. Both tags must have failed, since the status belongs to their whole
    // packet.
    const bool failed = !counter.reports.Events().front().good && !other.reports.Events().front().good;
    EXPECT_EQ(failed, c.tagsFail);
    const std::size_t logged = host->Log().CountIf([&](const driver_test::LogLine& line) {
      return c.logged != nullptr && line.text.find(c.logged) != std::u16string::npos;
    });
    // For rows faulted twice, a count of 1 shows that the repeat was not logged. A row without a
    // text counts nothing and expects 0.
    EXPECT_EQ(logged, c.logged != nullptr ? 1u : 0u) << host->Log().Events().size();
    EXPECT_EQ(CountOf(simulator, 0x65) > 0, c.newSession);
    EXPECT_EQ(CountOf(simulator, 0x6F, kForwardOpen) > 0, c.newConnection);
    // An empty plan ends the faults before the next row.
    simulator.SetPlan(sim::FaultPlan());
  }
}

TEST_F(LogixReadsTest, ADintAnsweredWithEightBytesGoesAgainUntilItsAttemptsRunOut) {
  // The type code says DINT, a 4-byte type, but the element size is given as 8, so the reply
  // carries twice the bytes the tag's type allows.
  controller.SetTag("Wide", 0xC4, 8, {1, 0, 0, 0, 2, 0, 0, 0});
  FakeDevice& device = AddDevice(u"Device1", 1);
  device.attempts = 3;
  FakeTag& wide = Scan(device, u"Wide", u"Wide", DATATYPE_LONG);
  FakeTag& counter = Scan(device, u"Counter", u"Counter", DATATYPE_LONG);
  // The bad report comes after the attempts are used up, so its arrival marks the end of the first
  // round of reads.
  ASSERT_TRUE(Until([&] { return !wide.reports.Events().empty(); })) << simulator.Record().Dump();
  // Both scans stop before the requests are counted; a new round for Wide would push the count
  // past 3.
  host->StopScan(wide);
  host->StopScan(counter);
  EXPECT_FALSE(wide.reports.Events().front().good);
  EXPECT_TRUE(Good(counter)) << "the other tag of the packet is not held up";
  std::size_t reads = 0;
  for (const auto& packet : Packets(simulator)) {
    // Counts the reads of Wide in any packet, whether or not Counter travels with it.
    for (std::size_t i = 1; i < packet.size(); ++i) reads += SymbolOf(packet[i]) == "Wide" ? 1 : 0;
  }
  EXPECT_EQ(reads, 3u) << "the first attempt and two more";
  EXPECT_EQ(host->Log().CountIf([](const driver_test::LogLine& line) {
    // Two parts of the message are matched on the same log entry, which leaves the device's name
    // between them unchecked.
    return line.text.find(u"Read request for tag 'Wide' on device") != std::u16string::npos &&
           line.text.find(u"failed due to a framing error.") != std::u16string::npos;
  }),
            1u);
}

TEST_F(LogixReadsTest, ALongStringIsWrittenInPiecesOfItsRoom) {
  // The path is 0x91, a length byte and 28 characters; that is already an even number of bytes, so
  // no pad follows.
  const std::string name = "Message_text_of_the_operator";  // a 30-byte request path
  ASSERT_EQ(name.size(), 28u);
  controller.SetTag(name, 0xC2, 1, Bytes(500, 0));
  FakeDevice& device = AddDevice(u"Device1", 1);
  const std::u16string address = std::u16string(name.begin(), name.end()) + u"/500";
  FakeTag& text = device.AddTag(u"Text", address.c_str(), DATATYPE_STRING, 100);
  text.readWrite = 1;
  ASSERT_TRUE(host->AddTag(text));
  std::u16string characters;
  // The letters repeat every 26 characters, so a misplaced piece shows. The second piece starts at
  // 424, and 424 % 26 is 8, so its first letter must be 'I'.
  for (int i = 0; i < 500; ++i) characters.push_back(static_cast<char16_t>(u'A' + i % 26));
  VARIANT value;
  value.vt = VT_BSTR;
  value.bstrVal = SysAllocString(characters.c_str());
  ASSERT_TRUE(host->WriteValue(text, value, 9));
  // The test owns the BSTR and frees it here, before it waits for the write to complete.
  SysFreeString(value.bstrVal);
  ASSERT_TRUE(Until([&] { return text.writes.Count() > 0; })) << simulator.Record().Dump();
  EXPECT_NE(text.writes.Events().front().result, 0);
  const Bytes stored = controller.TagBytes(name);
  EXPECT_EQ(std::string(stored.begin(), stored.end()), std::string(characters.begin(), characters.end()));

  // What one write request says of itself: the element count of the whole value, the byte offset
  // of this piece, and the number of data bytes it carries. The defaulted comparison lets whole
  // vectors of pieces be compared.
  struct Piece {
    std::uint16_t count;
    std::uint32_t offset;
    std::size_t bytes;
    bool operator==(const Piece&) const = default;
  };
  std::vector<Piece> pieces;
  for (const auto& packet : Packets(simulator)) {
    for (std::size_t i = 1; i < packet.size(); ++i) {
      const Bytes& service = packet[i];
      // Other services in these packets, such as a read ahead of the write, are passed over.
      if (service[0] != enip::kServiceWriteTagFragmented) continue;
      const std::size_t at = 2 + service[1] * 2;  // type, count, offset, data
      const auto u16 = [&](std::size_t k) { return static_cast<std::uint16_t>(service[k] | service[k + 1] << 8); };
      // Type and count take two bytes each and the offset four, so the data starts at + 8. With
      // the 30-byte path, at is 32, and a service of 464 bytes carries 424 of data.
      pieces.push_back(
          {u16(at + 2), static_cast<std::uint32_t>(u16(at + 4) | u16(at + 6) << 16), service.size() - at - 8});
    }
  }
  // The count stays 500 in both pieces, as it describes the whole value; the second piece starts
  // where the first ended, and 424 + 76 makes 500.
  EXPECT_EQ(pieces, (std::vector<Piece>{{500, 0, 424}, {500, 424, 76}}));
}

TEST_F(LogixReadsTest, AChangedProjectFailsTheTagsAndSendsTheCheckAloneEveryTwoSeconds) {
  FakeDevice& device = AddDevice(u"Device1", 1);
  FakeTag& counter = Scan(device, u"Counter", u"Counter", DATATYPE_LONG);
  ASSERT_TRUE(Until([&] { return Good(counter); })) << simulator.Record().Dump();
  // From now on the project check itself is answered with status 5, although Counter is still
  // there and readable.
  controller.SetProjectCheckStatus(5);
  ASSERT_TRUE(Until([&] { return !counter.reports.Events().back().good; })) << simulator.Record().Dump();

  // From the status-5 reply on, on the test's tick: nothing for 2 s, then the check alone.
  simulator.Record().Clear();
  counter.reports.Clear();
  std::vector<DWORD> sentAt;
  std::size_t seen = 0;
  // Each step moves the test's clock by 10 ms and really sleeps 5 ms, giving the channel's threads
  // time to act. The loop covers 7 s of tick time in 700 steps.
  for (DWORD now = 0; now < 7000;) {
    host->Tick().Advance(10);
    now += 10;
    std::this_thread::sleep_for(5ms);
    const auto packets = Packets(simulator);
    // seen carries over from step to step, so each packet is stamped once, with the tick at which
    // it was first noticed.
    for (; seen < packets.size(); ++seen) {
      EXPECT_EQ(packets[seen].size(), 1u) << "the project check alone";
      sentAt.push_back(now);
    }
  }
  // Checks 2 s apart fit about three times into 7 s; two to four are accepted to allow for timing.
  ASSERT_GE(sentAt.size(), 2u);
  EXPECT_LE(sentAt.size(), 4u);
  // Some time may pass between the status-5 reply and the clearing of the record, so the first
  // wait may look up to 100 ms short.
  EXPECT_GE(sentAt.front(), 1900u);
  // A packet is noticed up to a step or so late, which can make an interval look shorter; 20 ms,
  // two steps, is allowed for that.
  for (std::size_t i = 1; i < sentAt.size(); ++i) EXPECT_GE(sentAt[i] - sentAt[i - 1], 1980u);
  EXPECT_FALSE(Good(counter));
  EXPECT_EQ(host->Log().CountIf([](const driver_test::LogLine& line) {
    return line.text.find(u"Project correlation error on device") != std::u16string::npos;
  }),
            1u);

  // The check passes again: the tags read again.
  counter.reports.Clear();
  controller.SetProjectCheckStatus(0);
  // The check goes out only every 2 s in this state, so recovery gets a longer limit than the
  // default.
  ASSERT_TRUE(Until([&] { return Good(counter); }, 10s)) << simulator.Record().Dump();
  EXPECT_EQ(counter.reports.Events().back().number, 42);
}

// The PRE bytes 10 27 00 00 are 0x2710 in little-endian order, which is 10000. Msg keeps its 11
// characters while its LEN says 5, so a correct read gives "Hello" and not "Hello world".
TEST_F(LogixReadsTest, StructureMembersReadAndAStringEndsAtItsLength) {
  controller.SetStructure("Timer1", {{"PRE", 0xC4, 4, {0x10, 0x27, 0, 0}}, {"ACC", 0xC4, 4, {5, 0, 0, 0}}});
  controller.SetString("Msg", "Hello world");
  // Must follow SetString, so that the shorter length is the one that stands.
  controller.SetTag("Msg.LEN", 0xC4, 4, {5, 0, 0, 0});  // the characters past LEN are stale
  FakeDevice& device = AddDevice(u"Device1", 1);
  FakeTag& preset = Scan(device, u"Preset", u"Timer1.PRE", DATATYPE_LONG);
  FakeTag& accumulated = Scan(device, u"Accumulated", u"Timer1.ACC", DATATYPE_LONG);
  FakeTag& text = Scan(device, u"Text", u"Msg.DATA/82", DATATYPE_STRING);
  ASSERT_TRUE(Until([&] { return Good(preset) && Good(accumulated) && Good(text); })) << simulator.Record().Dump();
  EXPECT_EQ(preset.reports.Events().back().number, 10000);
  EXPECT_EQ(accumulated.reports.Events().back().number, 5);
  // The reports are copied once so that both ends of the backward search belong to the same list;
  // the search finds the newest good report.
  const auto good = text.reports.Events();
  const auto last = std::find_if(good.rbegin(), good.rend(), [](const TagReport& r) { return r.good; });
  EXPECT_EQ(last->text, u"Hello");
}

// An independent client reads the same simulator first, and its values serve as the expected ones.
// The table covers the elementary types, an array element and a structure member; the negative
// numbers would show a lost sign.
TEST_F(LogixReadsTest, ValuesAreThoseTheStEthernetIpClientReads) {
  if (!HaveClient(NX_ST_ETHERNET_IP_DIR, "st-ethernet-ip")) GTEST_SKIP() << "no Node.js or st-ethernet-ip";
  controller.SetTag("Speed", 0xCA, 4, {0x00, 0x00, 0x48, 0xC1});  // -12.5
  controller.SetTag("Small", 0xC3, 2, {0x18, 0xFC});              // -1000
  controller.SetTag("Tiny", 0xC2, 1, {0x85});                     // -123
  controller.SetTag("Flag", 0xC1, 1, {0x01});
  controller.SetStructure("Timer1", {{"PRE", 0xC4, 4, {0x10, 0x27, 0, 0}}});
  const struct {
    const char* name;
    DATATYPE type;
  } kTags[] = {{"Counter", DATATYPE_LONG}, {"Other", DATATYPE_LONG},     {"Arr[3]", DATATYPE_LONG},
               {"Speed", DATATYPE_FLOAT},  {"Small", DATATYPE_SHORT},    {"Tiny", DATATYPE_CHAR},
               {"Flag", DATATYPE_BOOLEAN}, {"Timer1.PRE", DATATYPE_LONG}};
  std::vector<std::string> names;
  for (const auto& tag : kTags) names.emplace_back(tag.name);
  const ClientValues client = StEthernetIpValues(server.Endpoint().address, names);
  ASSERT_TRUE(client.ok) << client.output;

  FakeDevice& device = AddDevice(u"Device1", 1);
  std::vector<FakeTag*> ours;
  for (const auto& tag : kTags) {
    const std::u16string address(tag.name, tag.name + std::strlen(tag.name));
    // ours is filled in the order of kTags, as names was, so index i means the same tag in both
    // when they are compared.
    ours.push_back(&Scan(device, address.c_str(), address.c_str(), tag.type));
  }
  // Names the tags that are not good yet. The wait ends when the text is empty, and on a time-out
  // the same text tells which tags are missing.
  const auto unread = [&] {
    std::string names;
    for (std::size_t i = 0; i < ours.size(); ++i) names += Good(*ours[i]) ? "" : std::string(" ") + kTags[i].name;
    return names;
  };
  ASSERT_TRUE(Until([&] { return unread().empty(); })) << "unread:" << unread();
  ExpectClientValues(client, names, ours);
}

// A SINT and an INT read into Long and Float tags keep their sign, as the client reads them.
TEST_F(LogixReadsTest, NarrowIntegersKeepTheirSignInWiderTags) {
  if (!HaveClient(NX_ST_ETHERNET_IP_DIR, "st-ethernet-ip")) GTEST_SKIP() << "no Node.js or st-ethernet-ip";
  // Widened without its sign, 0xFA would become 250 instead of -6, and 0xFC18 would become 64536
  // instead of -1000.
  controller.SetTag("Tiny", 0xC2, 1, {0xFA});         // -6
  controller.SetTag("Small", 0xC3, 2, {0x18, 0xFC});  // -1000
  const ClientValues client = StEthernetIpValues(server.Endpoint().address, {"Tiny", "Small"});
  ASSERT_TRUE(client.ok) << client.output;
  // Makes sure the client itself reads the byte as signed; otherwise the comparison at the end
  // would rest on a wrong reference.
  ASSERT_EQ(client.single.at("Tiny"), -6) << client.output;

  FakeDevice& device = AddDevice(u"Device1", 1);
  const std::vector<FakeTag*> ours = {
      &Scan(device, u"TinyLong", u"Tiny", DATATYPE_LONG), &Scan(device, u"SmallLong", u"Small", DATATYPE_LONG),
      &Scan(device, u"TinyFloat", u"Tiny", DATATYPE_FLOAT), &Scan(device, u"SmallFloat", u"Small", DATATYPE_FLOAT)};
  ASSERT_TRUE(Until([&] { return std::all_of(ours.begin(), ours.end(), [](FakeTag* tag) { return Good(*tag); }); }))
      << simulator.Record().Dump();
  // Each name appears twice because each controller tag is read into a Long and a Float tag; the
  // list must keep the order of ours.
  ExpectClientValues(client, {"Tiny", "Small", "Tiny", "Small"}, ours);
}

TEST_F(LogixReadsTest, ADemotedDeviceIsNotReadAndItsWritesGoUnlessTheServerDiscardsThem) {
  FakeDevice& device = AddDevice(u"Device1", 1);
  FakeTag& counter = Scan(device, u"Counter", u"Counter", DATATYPE_LONG);
  ASSERT_TRUE(Until([&] { return Good(counter); })) << simulator.Record().Dump();
  device.demoted = true;
  DWORD handle = 1;
  // The discarding case must run first: it expects Counter still at 42, which the second case
  // overwrites with 100.
  for (const bool discard : {true, false}) {
    SCOPED_TRACE(discard);
    device.discardWritesWhileDemoted = discard;
    counter.reports.Clear();
    // Waits for one report and then clears again, so that a read already under way when the device
    // was demoted does not count as traffic.
    ASSERT_TRUE(Until([&] { return counter.reports.Count() > 0; }));
    simulator.Record().Clear();
    counter.reports.Clear();
    // Three more reports arrive while the record stays empty, so they are made without asking the
    // controller.
    ASSERT_TRUE(Until([&] { return counter.reports.Count() >= 3; }));
    EXPECT_FALSE(Good(counter)) << "its reads are released";
    EXPECT_TRUE(Packets(simulator).empty());

    VARIANT value;
    value.vt = VT_I4;
    value.lVal = discard ? 99 : 100;
    counter.writes.Clear();
    ASSERT_TRUE(host->WriteValue(counter, value, handle++));
    ASSERT_TRUE(Until([&] { return counter.writes.Count() > 0; })) << simulator.Record().Dump();
    // A discarded write still completes, with result 0; one that is let through completes with a
    // nonzero result.
    EXPECT_EQ(counter.writes.Events().front().result != 0, !discard);
    EXPECT_EQ(controller.Dints("Counter"), std::vector<std::int32_t>{discard ? 42 : 100});
  }
}

TEST_F(LogixReadsTest, AControllerThatStopsAnsweringPutsTheDeviceInError) {
  FakeDevice& device = AddDevice(u"Device1", 1);
  FakeTag& counter = Scan(device, u"Counter", u"Counter", DATATYPE_LONG);
  ASSERT_TRUE(Until([&] { return Good(counter); }));
  // The range starts at the first request and is far longer than the test can use up, so the
  // controller stays silent until the plan is replaced.
  simulator.SetPlan(sim::FaultPlan().For(1, 1000000, {.kind = sim::FaultKind::Silent}));
  ASSERT_TRUE(Until([&] { return device.GetErrorState(); })) << simulator.Record().Dump();
  // The log entry is waited for on its own, as it need not be there yet when the error state is
  // seen.
  EXPECT_TRUE(Until([&] {
    return host->Log().CountIf([](const driver_test::LogLine& line) {
      return line.text.find(u"is not responding") != std::u16string::npos;
    }) > 0;
  }));
  EXPECT_FALSE(counter.reports.Events().back().good);
  // The time-out started the connection afresh: a new session once the controller answers.
  simulator.SetPlan(sim::FaultPlan());
  counter.reports.Clear();
  ASSERT_TRUE(Until([&] { return Good(counter); })) << simulator.Record().Dump();
  // The record is not cleared in this test, so the count includes the session opened at the start:
  // that one and one more after the time-out.
  EXPECT_EQ(CountOf(simulator, 0x65), 2u);
  EXPECT_FALSE(device.GetErrorState());
}

}  // namespace
}  // namespace nx::cipnet
