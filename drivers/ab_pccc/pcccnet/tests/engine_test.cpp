// The Ethernet PCCC driver end to end in the driver test host against the Ethernet device of
// tests/sim, over TCP and over UDP: the connect request before the first command and the TNS
// it takes, retries with one TNS against a silent device, a refused connect, statuses, late
// replies, a port change, the frames of writes, and the channel table's bound.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "common/xml/xml_file.h"
#include "drivers/ab_pccc/pcccnet/device_prop.h"
#include "drivers/test_host/driver_host.h"
#include "platform/com/variant.h"
#include "platform/sync/owned_thread.h"
#include "tests/sim/pccc/encap_device.h"
#include "tests/sim/simulator.h"
#include "tests/sim/sockets.h"

namespace nx::pcccnet {
namespace {

using driver_test::DriverHost;
using driver_test::FakeChannel;
using driver_test::FakeDevice;
using driver_test::FakeTag;
using driver_test::TagReport;
using Bytes = std::vector<std::uint8_t>;

// The model name decides which address table and which write frames a device gets: the tests below
// expect function 0xAB for this one, and 0x00 and 0x26 for the PLC-5.
constexpr const WCHAR* kSlc = u"SLC 5/05 Open";
constexpr const WCHAR* kPlc5 = u"PLC-5 Family";

// Takes the address with its first part in the top byte, so 0x7F000001 becomes 127.0.0.1. The text
// is plain ASCII, which lets the last line widen it character by character to the UTF-16 that the
// device ID needs.
std::u16string Dotted(std::uint32_t address) {
  const std::string text = std::to_string(address >> 24) + "." + std::to_string((address >> 16) & 0xFF) + "." +
                           std::to_string((address >> 8) & 0xFF) + "." + std::to_string(address & 0xFF);
  return {text.begin(), text.end()};
}

// The PCCC part starts after the 28-byte header, and its TNS lies at bytes 34 and 35, high byte
// first. Pass command frames only: a connect request is 28 bytes long and ends before these
// indexes.
std::uint16_t Tns(const Bytes& frame) { return static_cast<std::uint16_t>((frame[34] << 8) | frame[35]); }

// The device on TCP or UDP, both on the test's own loopback address.
class EthEngine : public ::testing::TestWithParam<bool> {
 protected:
  // The order matters: the server listens before AddDevice, which asks for its port; frame
  // recording is switched on before the channel starts, so the connect request is caught too; and
  // the clock thread starts last, once the host it uses exists.
  void SetUp() override {
    device_.plc.AddFile(7, 100);
    // Two words for each element, since file 8 holds floats; the other files take the default.
    device_.plc.AddFile(8, 20, 2);
    device_.plc.AddFile(3, 20);
    device_.plc.SetWord(7, 0, 0x1234);
    address_ = sim::TestLoopbackAddress();
    // Port 0 leaves the choice to the system; Port() then tells which one it was.
    Listen(0);
    host_ = std::make_unique<DriverHost>(DRIVER_MODULE);
    ASSERT_TRUE(host_->Start());
    channel_ = &host_->AddChannel(u"Channel1");
    channel_->recordFrames = true;
    plc_ = &AddDevice(u"Plc", kSlc, 0);
    host_->StartChannel(*channel_);
    // Moves the host's clock on in the background, so that scans and timeouts fall due while a
    // test body blocks in a wait.
    ticking_.Start([this] {
      while (!stop_.load()) {
        host_->Tick().Advance(2);
        std::this_thread::sleep_for(std::chrono::microseconds(500));
      }
    });
  }
  // The host stops while its clock still runs. The thread must have ended before host_ is reset,
  // because its loop goes through that pointer. The null check covers a SetUp that ended before
  // the host was made, as TearDown runs after a failed SetUp as well.
  void TearDown() override {
    if (host_ != nullptr) host_->Stop();
    stop_.store(true);
    ticking_.Join(INFINITE);
    host_.reset();
  }

  bool Udp() const { return GetParam(); }
  // Closes whichever server was open before it opens the next, so one of the two pointers is set
  // afterwards and matches the transport under test; Port() relies on that. Calling it again moves
  // the same simulated device to another port, with its words and counts kept.
  void Listen(std::uint16_t port) {
    tcp_.reset();
    udp_.reset();
    if (Udp()) {
      udp_ = std::make_unique<sim::UdpServer>(simulator_, address_, port);
    } else {
      tcp_ = std::make_unique<sim::TcpServer>(simulator_, address_, port);
    }
  }
  std::uint16_t Port() const { return Udp() ? udp_->Port() : tcp_->Port(); }

  // The driver number counts from 0 and the number given to the channel from 1. One attempt is the
  // default here, so an unanswered request fails without a retry; tests about retries raise it. A
  // server must be listening already, because SetPort stores its current port.
  FakeDevice& AddDevice(const WCHAR* name, const WCHAR* model, int number) {
    FakeDevice& device = channel_->AddDevice(name, model, number + 1);
    device.SetStringId(Dotted(address_).c_str());
    device.driverNum = number;
    device.attempts = 1;
    device.requestTimeoutMs = 400;
    device.connectTimeoutS = 2;
    SetPort(device, Port());
    return device;
  }
  // Changes a copy of the settings and hands it back through Change, so the fields not named here
  // keep their values. The protocol goes along with the port, which makes the device follow the
  // transport the test runs on.
  void SetPort(FakeDevice& device, std::uint16_t port) {
    auto* prop = static_cast<CAbEthDeviceProp*>(device.CustomProp());
    EthDeviceSettings s = prop->Settings();
    s.port = port;
    s.protocol = Udp() ? kProtocolUdp : kProtocolTcp;
    prop->Change(s);
  }

  // The address serves as the tag's name too. Tests that count or index frames pass a rate of
  // 60000, so that the first read is not followed by periodic ones during the test; the default of
  // 50 gives a steady stream of reads. EXPECT is used because ASSERT cannot return from a function
  // with a result.
  FakeTag& Scan(FakeDevice& device, const WCHAR* address, DATATYPE type, DWORD rate = 50) {
    FakeTag& tag = device.AddTag(address, address, type, rate);
    EXPECT_TRUE(host_->AddTag(tag));
    host_->StartScan(tag);
    return tag;
  }
  static bool HasGood(const FakeTag& tag, double value) {
    return tag.reports.WaitFor([&](const TagReport& r) { return r.good && r.number == value; },
                               std::chrono::seconds(20));
  }
  // Writes the value as a double whatever the tag's type, and waits for its completion. False
  // stands for a refused write, for no completion within 20 seconds and for a completion with
  // result 0.
  bool Write(FakeTag& tag, double value) {
    static DWORD handle = 0;
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_R8;
    v.dblVal = value;
    // Counted before the write is issued: a completion that arrives before the wait begins is
    // still the event at this index.
    const std::size_t before = tag.writes.Count();
    if (!host_->WriteValue(tag, v, ++handle)) return false;
    if (!tag.writes.WaitForCount(before + 1, std::chrono::seconds(20))) return false;
    return tag.writes.Events()[before].result != 0;
  }
  // A copy of the frames sent so far on the channel, for all its devices and with connect requests
  // included. Each recorded string is turned into unsigned bytes, so that values above 0x7F
  // compare and shift correctly.
  std::vector<Bytes> Sent() const {
    std::vector<Bytes> frames;
    for (const std::string& f : channel_->txFrames.Events()) frames.emplace_back(f.begin(), f.end());
    return frames;
  }
  // Counts lines that contain the text, so a test can name the part it cares about and leave out
  // the rest of the message.
  std::size_t Logged(const std::u16string& part) {
    return host_->Log().CountIf(
        [&](const driver_test::LogLine& l) { return l.text.find(part) != std::u16string::npos; });
  }
  bool DeviceFailed(FakeDevice& device) {
    return device.errorStates.WaitFor([](bool error) { return error; }, std::chrono::seconds(20));
  }

  // Declared in order of dependence: the simulator refers to the device and the servers to the
  // simulator. Destruction runs the other way, so a server is gone before what it serves from.
  sim::EncapDevice device_;
  sim::Simulator simulator_{device_};
  std::uint32_t address_ = 0;
  std::unique_ptr<sim::TcpServer> tcp_;
  std::unique_ptr<sim::UdpServer> udp_;
  std::unique_ptr<DriverHost> host_;
  FakeChannel* channel_ = nullptr;
  FakeDevice* plc_ = nullptr;
  // Atomic because the test's thread sets it while the clock thread reads it.
  std::atomic<bool> stop_{false};
  sync::OwnedThread ticking_;
};

TEST_P(EthEngine, AConnectRequestGoesFirstAndTheReadTakesTns2) {
  FakeTag& tag = Scan(*plc_, u"N7:0", DATATYPE_WORD);
  ASSERT_TRUE(HasGood(tag, 0x1234));
  const std::vector<Bytes> sent = Sent();
  ASSERT_GE(sent.size(), 2u);
  // This frame is the 28-byte header alone. Bytes 4 to 7 are still zero: they carry the identifier
  // that the device gives in its reply, seen in the read below.
  EXPECT_EQ(sent[0], (Bytes{1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  // The SLC's typed read of N7:0, two bytes, with the connect reply's identifier.
  const Bytes read{1, 7, 0, 14, 0x12, 0x34, 0x56, 0x78};
  // Bytes 2 and 3 give the length after the header, high byte first: 14, which is the number of
  // bytes compared in the next check.
  EXPECT_EQ(Bytes(sent[1].begin(), sent[1].begin() + 8), read);
  // The TNS is the 0, 2 after 0x0F and the zero that follows it: the connect request has used up
  // number 1. Then come the function 0xA2, the byte count 2, file 7, type 0x89, element 0 and
  // sub-element 0.
  EXPECT_EQ(Bytes(sent[1].begin() + 28, sent[1].end()), (Bytes{0, 5, 0, 0, 0x0F, 0, 0, 2, 0xA2, 2, 7, 0x89, 0, 0}));
  EXPECT_EQ(device_.Connects(), 1u);
}

TEST_P(EthEngine, ASilentDeviceGetsTheSameTnsForEachAttemptThenIsInError) {
  plc_->attempts = 3;
  FakeTag& tag = Scan(*plc_, u"N7:0", DATATYPE_WORD, 60000);
  // The first read has to succeed before the silence begins, so that what fails later is a command
  // on an open connection and not the connect.
  ASSERT_TRUE(HasGood(tag, 0x1234));
  const std::size_t before = Sent().size();
  // Counting on from the requests already served leaves the earlier exchange answered and silences
  // everything after it.
  simulator_.SetPlan(sim::FaultPlan().From(simulator_.Requests() + 1, {.kind = sim::FaultKind::Silent}));
  // With the first tag not due again for 60000, the three new frames can only be the tries of this
  // tag's first read.
  FakeTag& other = Scan(*plc_, u"N7:50", DATATYPE_WORD, 60000);
  ASSERT_TRUE(DeviceFailed(*plc_));
  const std::vector<Bytes> sent = Sent();
  ASSERT_EQ(sent.size(), before + 3);
  for (std::size_t i = before; i < sent.size(); ++i) EXPECT_EQ(Tns(sent[i]), Tns(sent[before])) << i;
  // A wait of zero does not block; it only looks at what has been reported up to now.
  EXPECT_FALSE(other.reports.WaitFor([](const TagReport& r) { return r.good; }, std::chrono::milliseconds(0)));
  // UDP has no connection whose end the server could see. On TCP the close may reach the server a
  // little after the device is marked in error, so it is polled for up to about two seconds.
  if (!Udp()) {
    // The tries spent close the socket.
    for (int i = 0; i < 200 && tcp_->closes.load() == 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(tcp_->closes.load(), 1);
  }
}

TEST_P(EthEngine, AStatusIsRetriedThenLoggedOnceAndTheSocketKept) {
  plc_->attempts = 2;
  // Request 1 is the connect and 2 the first good read, so the status comes from the third request
  // on.
  simulator_.SetPlan(sim::FaultPlan().From(
      3, {.kind = sim::FaultKind::OwnFault, .value = 0x10, .custom = sim::PcccResponder::kStatusFault}));
  FakeTag& tag = Scan(*plc_, u"N7:0", DATATYPE_WORD, 50);
  ASSERT_TRUE(HasGood(tag, 0x1234));
  // With two attempts for each read, requests 3 to 8 are three failed reads in a row. That is
  // enough to show that the failure is logged for the first of them only.
  ASSERT_TRUE(simulator_.Record().WaitForCount(sim::Direction::ToDevice, 8, std::chrono::seconds(20)));
  EXPECT_EQ(Logged(u"[Status=0x10]"), 1u);
  EXPECT_EQ(device_.Connects(), 1u) << "the socket stays open after a status";
  // A status is still an answer, so the device must not go into error even though every further
  // read fails.
  EXPECT_FALSE(plc_->errorStates.WaitFor([](bool error) { return error; }, std::chrono::milliseconds(0)));
}

// The slot table holds slot 1 at index 0, each entry being module, input words, output words. Slot
// 1 has one input word and slot 2 has two, so I:2.1 is word 1 + 1 = 2 of file 1. The log must give
// the slot and word as the user wrote them and not that running number.
TEST_P(EthEngine, SlcIoFailuresNameTheSlotAndWord) {
  device_.plc.AddFile(1, 10);
  auto* prop = static_cast<CAbEthDeviceProp*>(plc_->CustomProp());
  EthDeviceSettings s = prop->Settings();
  s.slots[0] = {0, 1, 0};
  s.slots[1] = {2, 2, 0};
  prop->Change(s);
  // Faults begin right after the connect, so the tag never has a good read before the failure that
  // is logged.
  simulator_.SetPlan(sim::FaultPlan().From(
      2, {.kind = sim::FaultKind::OwnFault, .value = 0x10, .custom = sim::PcccResponder::kStatusFault}));
  Scan(*plc_, u"I:2.1", DATATYPE_WORD, 50);
  for (int i = 0; i < 2000 && Logged(u"I1:2.1") == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(Logged(u"Unable to read data starting at I1:2.1 on device"), 1u);
}

TEST_P(EthEngine, ALateReplyIsWaitedPast) {
  // The command's reply comes after one with the TNS before it.
  simulator_.SetPlan(sim::FaultPlan().On(2, {.kind = sim::FaultKind::WrongSequence, .at = -1, .thenOwn = true}));
  FakeTag& tag = Scan(*plc_, u"N7:0", DATATYPE_WORD, 60000);
  ASSERT_TRUE(HasGood(tag, 0x1234));
  // One connect request and one read: the reply with the older TNS was skipped, and the command
  // was not sent again.
  EXPECT_EQ(Sent().size(), 2u) << simulator_.Record().Dump();
  EXPECT_EQ(tag.reports.CountIf([](const TagReport& r) { return !r.good; }), 0u);
}

TEST_P(EthEngine, APortChangeReconnectsWithAConnectRequest) {
  FakeTag& tag = Scan(*plc_, u"N7:0", DATATYPE_WORD, 50);
  ASSERT_TRUE(HasGood(tag, 0x1234));
  // The old server is closed here and a new one opened, so the new port has to be read after this
  // call. The word is changed last: a good 0x4321 can then only have come over the new connection.
  Listen(0);
  SetPort(*plc_, Port());
  device_.plc.SetWord(7, 0, 0x4321);
  ASSERT_TRUE(HasGood(tag, 0x4321));
  // Both servers share one simulated device, so its count runs on: one connect for each port.
  EXPECT_EQ(device_.Connects(), 2u);
}

// The bodies of the writes after the 36 bytes of header and PCCC head, and whether `body`
// went out.
bool SentBody(const std::vector<Bytes>& frames, const Bytes& body) {
  // Byte 1 is 7 in a command and 1 in a connect request. The size is tested first, so the index
  // and the slice stay inside the frame. The whole body must match, so a frame with extra bytes at
  // its end does not count.
  for (const Bytes& f : frames) {
    if (f.size() > 36 && f[1] == 7 && Bytes(f.begin() + 36, f.end()) == body) return true;
  }
  return false;
}

TEST_P(EthEngine, Plc5WritesExchangeFloatHalvesAndMaskBits) {
  // One device at a time on the simulated device's port: this test's is the PLC-5.
  FakeDevice& plc5 = AddDevice(u"Plc5", kPlc5, 1);
  FakeTag& real = Scan(plc5, u"F8:0", DATATYPE_FLOAT, 60000);
  // 1.0 is 0x3F800000, which is 00 00 80 3F with the low byte first; exchanging its two halves
  // gives the 80 3F 00 00 expected below.
  ASSERT_TRUE(Write(real, 1.0));
  FakeTag& bit = Scan(plc5, u"B3:0/5", DATATYPE_BOOLEAN, 60000);
  ASSERT_TRUE(Write(bit, 1));
  ASSERT_TRUE(Write(bit, 0));
  const std::vector<Bytes> sent = Sent();
  // Word range write of F8:0, the float's halves exchanged.
  EXPECT_TRUE(SentBody(sent, {0x00, 0, 0, 2, 0, 0x06, 8, 0, 0x80, 0x3F, 0, 0}));
  // Read-modify-write of B3:0/5: AND 0xFFDF, OR 0x0020 to set, 0 to clear.
  EXPECT_TRUE(SentBody(sent, {0x26, 0x06, 3, 0, 0xDF, 0xFF, 0x20, 0x00}));
  // Clearing differs from setting in the OR mask alone. Bit 5 is 0x0020 and its complement 0xFFDF,
  // sent low byte first as DF FF; the other fifteen bits pass through the AND unchanged.
  EXPECT_TRUE(SentBody(sent, {0x26, 0x06, 3, 0, 0xDF, 0xFF, 0x00, 0x00}));
  EXPECT_EQ(device_.plc.Word(8, 0), 0x3F80) << "the high half first";
}

TEST_P(EthEngine, SlcWritesAreMaskedTypedWrites) {
  FakeTag& word = Scan(*plc_, u"N7:10", DATATYPE_WORD, 60000);
  // The two bytes of the value differ, so the expected 02 01 proves that the low byte goes first.
  ASSERT_TRUE(Write(word, 0x0102));
  FakeTag& real = Scan(*plc_, u"F8:0", DATATYPE_FLOAT, 60000);
  ASSERT_TRUE(Write(real, 1.0));
  const std::vector<Bytes> sent = Sent();
  // The byte count as 0xFF and 16 bits, file 7, type 0x89, element 10, sub-element 0, mask.
  EXPECT_TRUE(SentBody(sent, {0xAB, 0xFF, 2, 0, 7, 0x89, 10, 0, 0xFF, 0xFF, 0x02, 0x01}));
  // The SLC takes floats as they are.
  EXPECT_TRUE(SentBody(sent, {0xAB, 0xFF, 4, 0, 8, 0x8A, 0, 0, 0xFF, 0xFF, 0, 0, 0x80, 0x3F}));
  // The simulated device has applied the mask of 0xFFFF, so all sixteen bits arrived in the word.
  EXPECT_EQ(device_.plc.Word(7, 10), 0x0102);
}

// Sixteen bits from bit 4 fill bits 4 to 15 of the first word, elements 0 to 11, and bits 0 to 3
// of the second, elements 12 to 15. The other bits of both words belong to no element, which is
// why a write must read the words first and merge its bits into them.
TEST_P(EthEngine, ABitArrayIsReadAsWordsAndWrittenInTwoTransactions) {
  device_.plc.SetWord(3, 0, 0x00F0);  // bits 4 to 7 of B3:0
  // Bit 0 is element 12 of the array; bit 15 lies outside it and shows whether the write keeps
  // what it does not own.
  device_.plc.SetWord(3, 1, 0x8001);
  FakeTag& bits = Scan(*plc_, u"B3:0/4[2][8]", DATATYPE_BOOLEAN_ARRAY, 60000);
  ASSERT_TRUE(bits.reports.WaitFor([](const TagReport& r) { return r.good; }, std::chrono::seconds(20)));
  // Taken after the first good report, so frames from this index on belong to the write.
  const std::size_t before = Sent().size();
  // The array's first element clear, the others as they are but the last set.
  SAFEARRAY* values = SafeArrayCreateVector(VT_BOOL, 0, 16);
  ASSERT_NE(values, nullptr);
  for (LONG i = 0; i < 16; ++i) {
    // Elements 1 to 3 stay set and element 0 is cleared; 12 stays set and 15 is newly set.
    VARIANT_BOOL v = (i >= 1 && i <= 3) || i == 12 || i == 15 ? VARIANT_TRUE : VARIANT_FALSE;
    SafeArrayPutElement(values, &i, &v);
  }
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_ARRAY | VT_BOOL;
  value.parray = values;
  const std::size_t writes = bits.writes.Count();
  ASSERT_TRUE(host_->WriteValue(bits, value, 77));
  // The variant owns the array once parray is set, so clearing it frees the array as well.
  VariantClear(&value);
  ASSERT_TRUE(bits.writes.WaitForCount(writes + 1, std::chrono::seconds(20)));
  EXPECT_NE(bits.writes.Events()[writes].result, 0);
  // The write's two transactions: the words read, then written, each with a TNS of its own.
  const std::vector<Bytes> sent = Sent();
  std::size_t write = before;
  while (write < sent.size() && sent[write][36] != 0xAB) ++write;
  ASSERT_LT(write, sent.size());
  // At least one frame must stand between the start of the write and its 0xAB frame; otherwise the
  // index one below would show an older read.
  ASSERT_GT(write, before);
  EXPECT_EQ(sent[write - 1][36], 0xA2) << "the words are read first";
  // The cast keeps the sum to sixteen bits, so 0xFFFF would be followed by 0.
  EXPECT_EQ(Tns(sent[write]), static_cast<std::uint16_t>(Tns(sent[write - 1]) + 1));
  // Bit 4, element 0, is cleared while bits 5 to 7 stay: 0x00F0 becomes 0x00E0. In the next word
  // bit 3, element 15, joins bits 0 and 15: 0x8001 becomes 0x8009.
  EXPECT_EQ(device_.plc.Word(3, 0), 0x00E0);
  EXPECT_EQ(device_.plc.Word(3, 1), 0x8009) << "bits past the array kept";
}

// A device that answers the read after its first with a reply of 5,000 bytes.
class OversizeDevice final : public sim::Codec {
 public:
  std::size_t RequestLength(std::span<const std::uint8_t> input) const override { return inner.RequestLength(input); }
  // Only command frames are counted, as a connect request is no longer than 28 bytes. The counter
  // passes 2 once, so the first read and all those after the second get ordinary replies and the
  // driver can recover.
  sim::Frames Answer(std::span<const std::uint8_t> request) override {
    sim::Frames answer = inner.Answer(request);
    if (request.size() > 28 && request[1] == 7 && ++commands == 2 && !answer.empty()) {
      answer[0].resize(5000, 0x5A);
      // The header has to announce the added bytes, or the reply would look like a short frame
      // with stray data behind it. 5000 - 28 is 4972, or 0x136C, stored as 0x13 and 0x6C.
      answer[0][2] = static_cast<std::uint8_t>((5000 - 28) >> 8);
      answer[0][3] = static_cast<std::uint8_t>((5000 - 28) & 0xFF);
    }
    return answer;
  }
  sim::EncapDevice inner;
  int commands = 0;
};

TEST(EthEngineFrames, AReplyPastTheBufferIsAFrameErrorThatClosesTheSocket) {
  OversizeDevice codec;
  codec.inner.plc.AddFile(7, 100);
  sim::Simulator simulator(codec);
  const std::uint32_t address = sim::TestLoopbackAddress();
  sim::TcpServer server(simulator, address, 0, sim::Connections::Replace);
  DriverHost host(DRIVER_MODULE);
  ASSERT_TRUE(host.Start());
  FakeChannel& channel = host.AddChannel(u"Channel1");
  FakeDevice& device = channel.AddDevice(u"Plc", kSlc, 1);
  device.SetStringId(Dotted(address).c_str());
  device.attempts = 1;
  device.requestTimeoutMs = 1000;
  auto* prop = static_cast<CAbEthDeviceProp*>(device.CustomProp());
  EthDeviceSettings s = prop->Settings();
  s.port = server.Port();
  prop->Change(s);
  host.StartChannel(channel);
  FakeTag& tag = device.AddTag(u"N7:0", u"N7:0", DATATYPE_WORD, 20);
  ASSERT_TRUE(host.AddTag(tag));
  host.StartScan(tag);
  const auto logged = [&] {
    return host.Log().CountIf([](const driver_test::LogLine& l) {
      return l.text.find(u"Frame received contains errors") != std::u16string::npos;
    });
  };
  bool done = false;
  // No clock thread runs here: the loop moves the clock itself and sleeps a little, so that the
  // sockets and the driver's threads get real time to work.
  for (int i = 0; i < 2000 && !done; ++i) {
    host.Tick().Advance(10);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // Recovery needs all three: the logged frame error, a second connect, and two good reports, of
    // which one came before the long reply and one after it.
    done = logged() == 1 && codec.inner.Connects() >= 2 &&
           tag.reports.CountIf([](const TagReport& r) { return r.good; }) >= 2;
  }
  // Checked again after the loop, so that a run that gave up shows which condition was missing.
  EXPECT_EQ(logged(), 1u);
  EXPECT_GE(codec.inner.Connects(), 2u) << "the socket was closed and opened again";
  EXPECT_FALSE(device.errorStates.WaitFor([](bool error) { return error; }, std::chrono::milliseconds(0)));
  host.Stop();
}

TEST_P(EthEngine, ADeviceNumberedPastTheTableFails) {
  // Driver number 1024 has no place in the channel table. The tag must report bad quality, and no
  // connect may reach the device: the fixture's own device has no tags here and sends nothing.
  FakeDevice& far = AddDevice(u"Far", kSlc, 1024);
  FakeTag& tag = Scan(far, u"N7:0", DATATYPE_WORD, 50);
  EXPECT_TRUE(tag.reports.WaitFor([](const TagReport& r) { return !r.good; }, std::chrono::seconds(20)));
  EXPECT_EQ(device_.Connects(), 0u);
}

// False runs the suite over TCP and true over UDP; the function puts the transport's name at the
// end of each test's name.
INSTANTIATE_TEST_SUITE_P(Transports, EthEngine, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Udp" : "Tcp"; });

TEST(EthEngineConnect, ARefusedConnectFailsAfterOneTry) {
  const std::uint32_t address = sim::TestLoopbackAddress();
  // Nothing listens on this port, so the connect is refused at once and does not run into its
  // timeout. This applies to TCP alone, since UDP has no connection to refuse.
  const std::uint16_t port = sim::FreePort(net::Protocol::Tcp, address);
  DriverHost host(DRIVER_MODULE);
  ASSERT_TRUE(host.Start());
  FakeChannel& channel = host.AddChannel(u"Channel1");
  channel.recordFrames = true;
  FakeDevice& device = channel.AddDevice(u"Plc", kSlc, 1);
  device.SetStringId(Dotted(address).c_str());
  // Three attempts are allowed on purpose: the single frame expected at the end shows that a
  // refused connect does not use the others.
  device.attempts = 3;
  device.connectTimeoutS = 2;
  auto* prop = static_cast<CAbEthDeviceProp*>(device.CustomProp());
  EthDeviceSettings s = prop->Settings();
  s.port = port;
  prop->Change(s);
  host.StartChannel(channel);
  FakeTag& tag = device.AddTag(u"N7:0", u"N7:0", DATATYPE_WORD, 60000);
  ASSERT_TRUE(host.AddTag(tag));
  host.StartScan(tag);
  bool failed = false;
  for (int i = 0; i < 2000 && !failed; ++i) {
    host.Tick().Advance(10);
    // The short wait also gives the driver real time between clock steps; 2000 passes of 5
    // milliseconds bound the loop at about ten seconds.
    failed = device.errorStates.WaitFor([](bool error) { return error; }, std::chrono::milliseconds(5));
  }
  EXPECT_TRUE(failed);
  EXPECT_EQ(channel.txFrames.Count(), 1u) << "one try";
  host.Stop();
}

// An adapter address this host does not have (a documentation address): every connect fails
// to bind, which is logged once however often the driver tries again, and the device goes
// into error.
TEST(EthEngineConnect, AnAdapterThatCannotBeBoundIsLoggedOnce) {
  constexpr DWORD kAbsentAdapter = 0xC0000201;  // 192.0.2.1
  const std::uint32_t address = sim::TestLoopbackAddress();
  const std::uint16_t port = sim::FreePort(net::Protocol::Tcp, address);
  DriverHost host(DRIVER_MODULE);
  ASSERT_TRUE(host.Start());
  FakeChannel& channel = host.AddChannel(u"Channel1");
  // The log message quotes this name in full, so the text compared below must be the same.
  channel.SetNetworkAdapter(u"Absent adapter [192.0.2.1]", kAbsentAdapter);
  FakeDevice& device = channel.AddDevice(u"Plc", kSlc, 1);
  device.SetStringId(Dotted(address).c_str());
  device.attempts = 2;
  device.connectTimeoutS = 1;
  auto* prop = static_cast<CAbEthDeviceProp*>(device.CustomProp());
  EthDeviceSettings s = prop->Settings();
  s.port = port;
  prop->Change(s);
  host.StartChannel(channel);
  FakeTag& tag = device.AddTag(u"N7:0", u"N7:0", DATATYPE_WORD, 100);
  ASSERT_TRUE(host.AddTag(tag));
  host.StartScan(tag);
  const auto bindLogs = [&] {
    return host.Log().CountIf([](const driver_test::LogLine& l) {
      return l.text == u"Unable to bind to adapter: 'Absent adapter [192.0.2.1]'.  Connect failed.";
    });
  };
  bool failed = false;
  for (int i = 0; i < 4000 && !failed; ++i) {
    host.Tick().Advance(10);
    failed = device.errorStates.WaitFor([](bool error) { return error; }, std::chrono::milliseconds(2));
  }
  // Further scans retry the connect and fail to bind again, silently.
  for (int i = 0; i < 300; ++i) {
    host.Tick().Advance(10);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(failed);
  EXPECT_EQ(bindLogs(), 1u);
  host.Stop();
}

TEST(EthEngineChannels, The257thChannelIsRefused) {
  DriverHost host(DRIVER_MODULE);
  ASSERT_TRUE(host.Start());
  // The started channels are not stopped, so each keeps its place and the table is full after 256.
  // The two letters make the names differ: 0 gives ChannelAA, and 255, which is 9 * 26 + 21, gives
  // ChannelVJ.
  for (int i = 0; i < 256; ++i) {
    const std::u16string name = u"Channel" + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)) +
                                std::u16string(1, static_cast<char16_t>(u'A' + i / 26));
    FakeChannel& channel = host.AddChannel(name.c_str());
    ASSERT_NO_THROW(host.StartChannel(channel)) << i;
  }
  FakeChannel& extra = host.AddChannel(u"OneTooMany");
  // Adding the channel still works; it is the start that finds no place and throws.
  EXPECT_ANY_THROW(host.StartChannel(extra));
  host.Stop();
}

// Channels started and stopped while their device is silent or hangs up at once: each stop
// ends its workers within a bound.
TEST(EthEngineLifecycle, StartsAndStopsStayBoundedAgainstSilentAndHangingUpPeers) {
  for (const bool hangUp : {false, true}) {
    sim::EncapDevice codec;
    sim::Simulator simulator(codec);
    // Both plans act from the first request on, so no connect request is ever answered and every
    // stop meets a driver still trying to connect.
    simulator.SetPlan(hangUp ? sim::FaultPlan().From(1, {.kind = sim::FaultKind::HangUp, .at = 0})
                             : sim::FaultPlan().From(1, {.kind = sim::FaultKind::Silent}));
    const std::uint32_t address = sim::TestLoopbackAddress();
    sim::TcpServer server(simulator, address, 0, sim::Connections::Replace);
    ASSERT_TRUE(server.Listening());
    DriverHost host(DRIVER_MODULE);
    ASSERT_TRUE(host.Start());
    for (int i = 0; i < 100; ++i) {
      FakeChannel& channel = host.AddChannel((u"Channel" + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)) +
                                              std::u16string(1, static_cast<char16_t>(u'A' + i / 26)))
                                                 .c_str());
      FakeDevice& device = channel.AddDevice(u"Plc", kSlc, 1);
      device.SetStringId(Dotted(address).c_str());
      device.attempts = 3;
      device.requestTimeoutMs = 2000;
      auto* prop = static_cast<CAbEthDeviceProp*>(device.CustomProp());
      EthDeviceSettings s = prop->Settings();
      s.port = server.Port();
      prop->Change(s);
      host.StartChannel(channel);
      FakeTag& tag = device.AddTag(u"N7:0", u"N7:0", DATATYPE_WORD, 10);
      ASSERT_TRUE(host.AddTag(tag));
      host.StartScan(tag);
      // The clock moves by only 30, far short of the request timeout of 2000. The stop below
      // therefore cannot profit from a timeout that happens to run out; it has to end the wait
      // itself.
      for (int pass = 0; pass < 3; ++pass) host.Tick().Advance(10);
      // Gives the channel's worker time to get into its connect or its wait, so that the stop
      // interrupts real work.
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      const auto start = std::chrono::steady_clock::now();
      host.StopChannel(channel);
      // Measured in real time around the stop alone, so the cost of starting a channel does not
      // count.
      EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << i;
    }
    host.Stop();
  }
}

}  // namespace
}  // namespace nx::pcccnet
