// The request cycle of the UDC serial driver in the driver test host, against the simulated RTU
// slave with the controller's parameter groups on the fake port, on the simulated tick: reads
// and writes by type, the group functions, exceptions, time-outs, bad replies and manual RTS.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "common/contract/com_params.h"
#include "common/contract/driver_info.h"
#include "drivers/honeywell_roc/hw_udc_ser/device_settings.h"
#include "drivers/test_host/driver_host.h"
#include "drivers/test_host/driver_info_block.h"
#include "drivers/test_host/test_registry.h"
#include "drivers/test_host/write_number.h"
#include "tests/sim/fake_port.h"
#include "tests/sim/modbus/group_sim.h"
#include "tests/sim/modbus/serial_sim.h"
#include "tests/sim/simulator.h"

namespace udc_ser_test {
namespace {

using nx::driver_test::Bytes;
using nx::driver_test::DriverHost;
using nx::driver_test::FakeChannel;
using nx::driver_test::FakeDevice;
using nx::driver_test::FakePort;
using nx::driver_test::FakeTag;
using nx::driver_test::LogLine;
using nx::driver_test::SentFrame;
using nx::driver_test::TagReport;
using nx::modbus::test::kSerialException;
using nx::modbus::test::RtuFrame;
using nx::sim::Fault;
using nx::sim::FaultKind;
using nx::sim::FaultPlan;

// Drives the driver module through a host that stands in for the server, and checks what goes out
// on the line and what comes back to the tags. Restart builds the chain: the driver sends to a
// fake port, a responder notes the tick, and the simulator answers from the slave's tables unless
// a fault plan alters the reply. Tests set slave values, device attributes and fault plans before
// they add a tag, because a scanned or written tag starts the traffic. They then advance the tick
// in small passes until a report, a write result or a log line appears.
constexpr const WCHAR* kModuleName = u"hw_udc_ser_fakeport_u.dll";
constexpr const char* kSetPortFactory = "UdcSerSetPortFactory";
constexpr const WCHAR* kModel = u"Honeywell UDC 3000/3300";
constexpr std::uint8_t kUnit = 1;
constexpr DWORD kPassMs = 10;
constexpr int kReadOnly = 0;
constexpr int kReadWrite = 1;
// The names in the text are those Restart gives the channel and the device; LogCount compares
// whole lines, so a change of either name must be made here too.
const std::u16string kNotResponding = u"Device 'Channel1.Device1' is not responding.";

// The code is the exception number the slave answers with; combined with From or On of a fault
// plan it says which requests are refused, counted from 1.
Fault Exception(std::uint8_t code) { return {.kind = FaultKind::OwnFault, .value = code, .custom = kSerialException}; }
// A reply with another function code under a good CRC.
Fault OtherFunction() { return {.kind = FaultKind::Garble, .at = 1, .value = 0x40, .fixCheck = true}; }

// Member order matters here: members are destroyed in reverse, so the host goes before the
// simulator, the slave, the mutex and the tick list that its responder uses.
class UdcSerEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Gives the slave its answers for the group functions; one test replaces this handler to
    // answer function 3 itself.
    slave_.SetVendorHandler(groups_.Handler());
    Restart();
  }

  // A new host and simulator (the slave's tables stay).
  void Restart() {
    // The old host goes first, because its port's responder was built on the simulator that the
    // next line replaces.
    host_.reset();
    sim_ = std::make_unique<nx::sim::Simulator>(slave_);
    {
      std::lock_guard lock(ticksMutex_);
      // Tests index the ticks from 0 as the first send of the present host, so those of an earlier
      // host must not stay.
      sendTicks_.clear();
    }
    host_ = std::make_unique<DriverHost>(kModuleName, kSetPortFactory);
    auto answer = nx::sim::OnFakePort(*sim_);
    // Must be set before the driver starts to send, or the first frames would have neither a noted
    // tick nor an answer.
    host_->Ports().SetTimedResponder([this, answer](const SentFrame& frame) {
      {
        std::lock_guard lock(ticksMutex_);
        // Noted before the answer is made, so entry i is the time at which request i went out, not
        // the time of its reply.
        sendTicks_.push_back(host_->Tick().Now());
      }
      return answer(frame);
    });
    ASSERT_TRUE(host_->Start());
    channel_ = &host_->AddChannel(u"Channel1");
    device_ = &channel_->AddDevice(u"Device1", kModel, kUnit);
    host_->StartChannel(*channel_);
  }

  // The settings belong to the device, so Restart, which adds a new device, also brings back the
  // defaults. Fetch them again after it instead of keeping the reference.
  nx::udc_ser::CUdcSerDeviceSettings& Settings() {
    auto* prop = dynamic_cast<nx::udc_ser::CUdcSerDeviceSettings*>(device_->CustomProp());
    EXPECT_NE(prop, nullptr);
    return *prop;
  }
  void SetFirstWordLow(bool low) {
    // Starts from a copy of the present settings, so that the block sizes and the addressing stay
    // as they were.
    nx::udc_ser::UdcSerSettings s = Settings().Get();
    s.firstWordLow = low;
    ASSERT_TRUE(Settings().Set(s));
  }

  // The rate decides how many reads a test sees. With 60000 ms the next scan lies beyond the few
  // seconds a test runs, so the count of sent frames shows one read and its repeats.
  FakeTag& Tag(const WCHAR* address, DATATYPE type, DWORD rateMs = 100) {
    FakeTag& tag = device_->AddTag(address, address, type, rateMs);
    // Input coils and internal registers are read only.
    tag.readWrite = address[0] == u'1' || address[0] == u'3' ? kReadOnly : kReadWrite;
    EXPECT_TRUE(host_->AddTag(tag));
    host_->StartScan(tag);
    return tag;
  }
  // A tag that is written, never scanned.
  FakeTag& WriteOnlyTag(const WCHAR* address, DATATYPE type) {
    // Without a scan no read goes out for this tag, so each frame a test finds comes from the
    // write itself.
    FakeTag& tag = device_->AddTag(address, address, type, 60000);
    tag.readWrite = kReadWrite;
    EXPECT_TRUE(host_->AddTag(tag));
    return tag;
  }

  void Run(DWORD ms) {
    // Spends the full time even when nothing happens, which suits checks that something does not
    // occur. A span that is no multiple of the pass is rounded up: 15 ms takes two passes, 20 ms.
    for (DWORD elapsed = 0; elapsed < ms; elapsed += kPassMs) ASSERT_TRUE(host_->Advance(kPassMs));
  }
  // The condition is tested before each pass and once more after the last, so one that already
  // holds costs no time and one met in the final pass still counts. The default of 3000 ms is 300
  // passes. A failed Advance ends the wait with false.
  bool RunUntil(const std::function<bool()>& done, DWORD ms = 3000) {
    for (DWORD elapsed = 0; elapsed < ms; elapsed += kPassMs) {
      if (done()) return true;
      if (!host_->Advance(kPassMs)) return false;
    }
    return done();
  }

  // Takes over what the value owns: the VARIANT is copied flat, and clearing the copy also frees
  // an array the caller put in it. The caller must not clear or use that array afterwards. True
  // means no more than that the write was queued; WritesDone tells how it ended.
  bool Write(FakeTag& tag, VARIANT value) {
    const bool queued = host_->Entry().WriteTag(&tag, &value, 1) != 0;
    VariantClear(&value);
    return queued;
  }
  static VARIANT Number(VARTYPE type, double value) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_R8;
    v.dblVal = value;
    // Converts in place from the double. For VT_BOOL a 1 becomes VARIANT_TRUE, which is -1, and
    // for VT_R8 the value stays as it is.
    VariantChangeType(&v, &v, 0, type);
    return v;
  }
  // Counts finished writes of one outcome, so waiting for a count of 1 also waits for the queued
  // write to end.
  std::size_t WritesDone(const FakeTag& tag, bool good) const {
    return tag.writes.CountIf([&](const auto& w) { return (w.result != 0) == good; });
  }

  // Empty until a good report has come, then the number of the latest one. Bad reports in between
  // do not clear it, so a test for failure must look at BadReports or the error state as well.
  static std::optional<double> LastGood(const FakeTag& tag) {
    std::optional<double> value;
    for (const TagReport& report : tag.reports.Events()) {
      if (report.good) value = report.number;
    }
    return value;
  }
  static std::size_t BadReports(const FakeTag& tag) {
    return tag.reports.CountIf([](const TagReport& report) { return !report.good; });
  }
  // Matches the whole text, punctuation included, not a part of it.
  std::size_t LogCount(const std::u16string& text) const {
    return host_->Log().CountIf([&](const LogLine& line) { return line.text == text; });
  }
  // The frames are whole, with unit and CRC, which is why the tests wrap the expected bytes in
  // RtuFrame.
  std::vector<Bytes> Sent() const {
    std::vector<Bytes> frames;
    for (const SentFrame& frame : host_->Ports().sent.Events()) frames.push_back(frame.bytes);
    return frames;
  }
  // Returns a copy made under the lock, so the caller can index it while the responder goes on
  // adding entries.
  std::vector<DWORD> SendTicks() {
    std::lock_guard lock(ticksMutex_);
    return sendTicks_;
  }

  // Declared first, so that it stands before the host is built and is still there when the host is
  // destroyed.
  nx::driver_test::TestRegistry registry_;
  nx::modbus::test::RtuSlave slave_{kUnit};
  nx::modbus::test::GroupSim groups_;
  std::unique_ptr<nx::sim::Simulator> sim_;
  std::mutex ticksMutex_;
  std::vector<DWORD> sendTicks_;
  std::unique_ptr<DriverHost> host_;
  // Both belong to the host and are valid only as long as it lives; Restart sets them anew.
  FakeChannel* channel_ = nullptr;
  FakeDevice* device_ = nullptr;
};

TEST_F(UdcSerEngineTest, InformationBlockModelAndDeviceIds) {
  std::vector<BYTE> block(kDriverInfoSize);
  // The caller states the size of its block in the first two bytes, low byte first, before the
  // driver fills it.
  block[0] = static_cast<BYTE>(kDriverInfoSize);
  block[1] = static_cast<BYTE>(kDriverInfoSize >> 8);
  ASSERT_NE(host_->Entry().GetDriverInfo(block.data()), 0);
  nx::bytes::ByteReader in(block);
  _tagDRIVERINFO info;
  ASSERT_TRUE(ReadDriverInfo(in, info));
  EXPECT_EQ(std::u16string(info.szName), u"Honeywell UDC");
  EXPECT_EQ(info.dwInterfaceType, 2u);
  EXPECT_EQ(info.dwMaxChannels, 100u);
  EXPECT_EQ(info.dwNumModels, 1u);
  EXPECT_EQ(info.dwDriverID, 3248u);
  EXPECT_EQ(info.dwFamilyID, 13u);
  EXPECT_EQ(info.dwFlags, 0xC210Bu);
  EXPECT_EQ(info.dwChannelPageIDs[2], 5100u);
  EXPECT_EQ(info.dwChannelPageIDs[3], 5101u);
  EXPECT_EQ(info.wNumDeviceWizardPages, 2);
  EXPECT_EQ(info.dwDevicePageIDs[2], 5050u);
  EXPECT_EQ(info.dwDevicePageIDs[3], 5000u);
  EXPECT_EQ(info.DefaultComParams.dwBaudRate, 9600u);
  EXPECT_EQ(info.DefaultComParams.cParity, 'N');
  // The name is given in lower case and still finds the model at index 0, while an unknown name
  // gives -1.
  EXPECT_EQ(host_->Entry().GetModelIndex(u"honeywell udc 3000/3300"), 0);
  EXPECT_EQ(host_->Entry().GetModelIndex(u"UDC3200"), -1);
  // The values sit on both sides of the limits: 1 and 247 are the ends of the valid range, 0 and
  // 248 lie just outside, and a text that is no number is refused too.
  for (const auto& [id, valid] : std::vector<std::pair<const WCHAR*, bool>>{
           {u"1", true}, {u"247", true}, {u"248", false}, {u"0", false}, {u"x", false}}) {
    CString text(id);
    EXPECT_EQ(host_->Entry().IsDeviceIDValid(channel_, kModel, text, nullptr) != 0, valid);
  }
}

TEST_F(UdcSerEngineTest, ReadsRegistersCoilsAndGroupValues) {
  // With the default addressing, register 0 of the slave is address 400001. Registers 0 to 4 are
  // adjacent so that their four tags can share one request.
  slave_.SetHolding(0, 0x1234);
  slave_.SetHolding(1, 0x0002);  // DWord, first word low (the default): 0x00010002 reversed
  slave_.SetHolding(2, 0x0001);
  slave_.SetHolding(3, 0x8000);  // bit 15
  slave_.SetHolding(4, 0x1234);  // BCD
  slave_.SetCoil(9, true);
  groups_.SetInteger(1, 130, 0xFFFE);
  // 2.5 is 40 20 00 00 from the most significant byte. The shifts store the low word first, 00 00
  // 40 20, as the default word order expects.
  const auto bits = std::bit_cast<std::uint32_t>(2.5f);
  groups_.SetFloatBytes(0, 5,
                        {static_cast<BYTE>(bits >> 8), static_cast<BYTE>(bits), static_cast<BYTE>(bits >> 24),
                         static_cast<BYTE>(bits >> 16)});

  FakeTag& word = Tag(u"400001", DATATYPE_WORD);
  FakeTag& dword = Tag(u"400002", DATATYPE_DWORD);
  FakeTag& bit = Tag(u"400004.15", DATATYPE_BOOLEAN);
  FakeTag& bcd = Tag(u"400005", DATATYPE_BCD);
  FakeTag& coil = Tag(u"000010", DATATYPE_BOOLEAN);
  FakeTag& other = Tag(u"000009", DATATYPE_BOOLEAN);
  FakeTag& integer = Tag(u"GR1:130", DATATYPE_SHORT);
  FakeTag& real = Tag(u"GR0:5", DATATYPE_FLOAT);
  // These conditions ask whether a value has come, not whether it is nonzero: an optional that
  // holds 0 is true, so the coil that is off counts as read.
  ASSERT_TRUE(RunUntil([&] {
    return LastGood(word) && LastGood(dword) && LastGood(bit) && LastGood(bcd) && LastGood(coil) && LastGood(other) &&
           LastGood(integer) && LastGood(real);
  }));
  EXPECT_EQ(LastGood(word), 0x1234);
  EXPECT_EQ(LastGood(dword), 0x00010002);
  // A Boolean that is on is reported as -1, the value of VARIANT_TRUE; bit 15 is the one bit set
  // in 0x8000.
  EXPECT_EQ(LastGood(bit), -1);
  EXPECT_EQ(LastGood(bcd), 1234);
  EXPECT_NE(LastGood(coil), 0);
  EXPECT_EQ(LastGood(other), 0);
  // 0xFFFE read as a signed 16-bit value is -2.
  EXPECT_EQ(LastGood(integer), -2);
  EXPECT_EQ(LastGood(real), 2.5);
  const std::vector<Bytes> sent = Sent();
  // Searches all frames, because the test does not depend on the order in which the blocks are
  // asked for.
  const auto has = [&](const Bytes& frame) { return std::find(sent.begin(), sent.end(), frame) != sent.end(); };
  EXPECT_TRUE(has(RtuFrame(kUnit, Bytes{0x03, 0x00, 0x00, 0x00, 0x05}))) << "one read of registers 0-4";
  EXPECT_TRUE(has(RtuFrame(kUnit, Bytes{0x01, 0x00, 0x08, 0x00, 0x02}))) << "coils 8 and 9";
  // In the group frames the second byte counts the bytes after it, here 4, and the last one counts
  // words: 1 for an integer, 2 for a float.
  EXPECT_TRUE(has(RtuFrame(kUnit, Bytes{20, 4, 2, 1, 130, 1}))) << "one integer of group 1";
  EXPECT_TRUE(has(RtuFrame(kUnit, Bytes{20, 4, 8, 0, 5, 2}))) << "one float of group 0";
}

TEST_F(UdcSerEngineTest, AQuietNanReadsAsZero) {
  slave_.SetHolding(10, 0x0000);  // first word low: 7F C0 00 00 from the high word
  slave_.SetHolding(11, 0x7FC0);
  groups_.SetFloatBytes(2, 7, {0x00, 0x00, 0x7F, 0xC0});
  FakeTag& real = Tag(u"400011", DATATYPE_FLOAT);
  FakeTag& group = Tag(u"GR2:7", DATATYPE_FLOAT);
  // Waits for good reports, so a NaN that was reported as bad would let this time out instead of
  // passing as 0.
  ASSERT_TRUE(RunUntil([&] { return LastGood(real) && LastGood(group); }));
  EXPECT_EQ(LastGood(real), 0.0);
  EXPECT_EQ(LastGood(group), 0.0);
}

// A DWord whose bytes from the most significant are 11 22 33 44 goes out in the device's word
// order; a Float to a group likewise, in two words.
TEST_F(UdcSerEngineTest, WritesEncodeByTypeAndWordOrder) {
  struct Case {
    const WCHAR* address;
    DATATYPE type;
    double value;
    bool firstWordLow;
    Bytes pdu;
  };
  // One-word values go out with function 6 and two-word values with 0x10, and the word order
  // affects only the latter. For example 12345678 as LBCD puts one digit in each half byte, 12 34
  // 56 78. The last two rows write the same group value in both orders, and the check after the
  // loop relies on the row with the low word first coming last.
  const Case cases[] = {
      {u"400001", DATATYPE_DWORD, 0x11223344, false, {0x10, 0x00, 0x00, 0x00, 0x02, 0x04, 0x11, 0x22, 0x33, 0x44}},
      {u"400001", DATATYPE_DWORD, 0x11223344, true, {0x10, 0x00, 0x00, 0x00, 0x02, 0x04, 0x33, 0x44, 0x11, 0x22}},
      {u"400003", DATATYPE_SHORT, -2, true, {0x06, 0x00, 0x02, 0xFF, 0xFE}},
      {u"400003", DATATYPE_BCD, 1234, true, {0x06, 0x00, 0x02, 0x12, 0x34}},
      {u"400005", DATATYPE_LBCD, 12345678, false, {0x10, 0x00, 0x04, 0x00, 0x02, 0x04, 0x12, 0x34, 0x56, 0x78}},
      {u"000003", DATATYPE_BOOLEAN, 1, true, {0x05, 0x00, 0x02, 0xFF, 0x00}},
      {u"GR3:140", DATATYPE_WORD, 0x1234, true, {21, 6, 2, 3, 140, 1, 0x12, 0x34}},
      {u"GR3:4", DATATYPE_FLOAT, 1.0, false, {21, 8, 8, 3, 4, 2, 0x3F, 0x80, 0x00, 0x00}},
      {u"GR3:4", DATATYPE_FLOAT, 1.0, true, {21, 8, 8, 3, 4, 2, 0x00, 0x00, 0x3F, 0x80}},
  };
  for (const Case& c : cases) {
    SetFirstWordLow(c.firstWordLow);
    FakeTag& tag = WriteOnlyTag(c.address, c.type);
    const std::size_t before = host_->Ports().sent.Count();
    // The Boolean is handed over as VT_BOOL and the other types as a double, which leaves the
    // conversion to the tag's type to the driver.
    VARIANT value = Number(c.type == DATATYPE_BOOLEAN ? VT_BOOL : VT_R8, c.value);
    ASSERT_TRUE(Write(tag, value));
    ASSERT_TRUE(RunUntil([&] { return WritesDone(tag, true) == 1; })) << static_cast<int>(c.type);
    const std::vector<Bytes> sent = Sent();
    // Exactly one more frame than before: none of these writes may read first or be repeated.
    ASSERT_EQ(sent.size(), before + 1);
    EXPECT_EQ(sent.back(), RtuFrame(kUnit, c.pdu)) << static_cast<int>(c.type) << " " << c.firstWordLow;
    // Rows share addresses, so the tag goes before the next row adds one for the same register or
    // group value.
    host_->RemoveTag(tag);
  }
  // The float rows wrote 1.0 twice; what remains is the later one, 3F 80 00 00 with its low word
  // in front.
  EXPECT_EQ(groups_.FloatBytes(3, 4), (std::array<std::uint8_t, 4>{0x00, 0x00, 0x3F, 0x80}));
  EXPECT_EQ(groups_.Integer(3, 140), 0x1234);
}

// An array of 32-bit values is read and written in one request, each element's words in the
// device's word order: 1.5 is 3F C0 00 00, its low word first by default.
TEST_F(UdcSerEngineTest, AFloatArrayIsReadAndWrittenInTheDevicesWordOrder) {
  slave_.SetHolding(20, 0x0000);
  slave_.SetHolding(21, 0x3FC0);
  slave_.SetHolding(22, 0x0000);
  slave_.SetHolding(23, 0x4000);
  FakeTag& array = Tag(u"400021[2]", DATATYPE_FLOAT_ARRAY, 60000);
  ASSERT_TRUE(RunUntil([&] { return array.reports.CountIf([](const TagReport& r) { return r.good; }) > 0; }));
  // Start 0x14 is register 20, and two floats of two words each make a count of 4.
  EXPECT_EQ(Sent().front(), RtuFrame(kUnit, Bytes{0x03, 0x00, 0x14, 0x00, 0x04}));

  SAFEARRAY* values = SafeArrayCreateVector(VT_R4, 0, 2);
  ASSERT_NE(values, nullptr);
  for (LONG i = 0; i < 2; ++i) {
    float v = i == 0 ? -1.0f : 0.5f;
    SafeArrayPutElement(values, &i, &v);
  }
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_ARRAY | VT_R4;
  // From here the VARIANT owns the array, and Write frees it; no SafeArrayDestroy may follow.
  value.parray = values;
  ASSERT_TRUE(Write(array, value));
  ASSERT_TRUE(RunUntil([&] { return WritesDone(array, true) == 1; }));
  // -1.0 is BF 80 00 00, 0.5 is 3F 00 00 00.
  const std::vector<Bytes> sent = Sent();
  const Bytes written =
      RtuFrame(kUnit, Bytes{0x10, 0x00, 0x14, 0x00, 0x04, 0x08, 0x00, 0x00, 0xBF, 0x80, 0x00, 0x00, 0x3F, 0x00});
  EXPECT_NE(std::find(sent.begin(), sent.end(), written), sent.end());
  // The high word of each element lies in its second register: BF80 of -1.0 in 21 and 3F00 of 0.5
  // in 23.
  EXPECT_EQ(slave_.Holding(21), 0xBF80);
  EXPECT_EQ(slave_.Holding(23), 0x3F00);
}

TEST_F(UdcSerEngineTest, ARegisterBitIsWrittenAsAReadThenAWriteOfTheRegister) {
  // Bits 0 and 8 are set beforehand to show that they survive. Setting bit 4 adds 0x10, so 0x0101
  // becomes 0x0111.
  slave_.SetHolding(6, 0x0101);
  FakeTag& bit = WriteOnlyTag(u"400007.4", DATATYPE_BOOLEAN);
  ASSERT_TRUE(Write(bit, Number(VT_BOOL, 1)));
  ASSERT_TRUE(RunUntil([&] { return WritesDone(bit, true) == 1; }));
  const std::vector<Bytes> sent = Sent();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0], RtuFrame(kUnit, Bytes{0x03, 0x00, 0x06, 0x00, 0x01}));
  EXPECT_EQ(sent[1], RtuFrame(kUnit, Bytes{0x06, 0x00, 0x06, 0x01, 0x11}));
  EXPECT_EQ(slave_.Holding(6), 0x0111);
}

TEST_F(UdcSerEngineTest, WithThreeAttemptsASilentDeviceIsAskedThreeTimes) {
  device_->attempts = 3;
  device_->requestTimeoutMs = 100;
  // Silence from the first request on. Three attempts of 100 ms each end well within the 2000 ms
  // the wait allows.
  sim_->SetPlan(FaultPlan().From(1, {.kind = FaultKind::Silent}));
  FakeTag& tag = Tag(u"400001", DATATYPE_WORD, 60000);
  ASSERT_TRUE(RunUntil([&] { return LogCount(kNotResponding) > 0; }, 2000));
  EXPECT_EQ(Sent().size(), 3u);
  EXPECT_TRUE(device_->GetErrorState());
  EXPECT_FALSE(LastGood(tag).has_value());
}

// Garbled and cut replies use an attempt as silence does, split and late ones are waited for;
// the good reply after them is taken. Another byte count fails the read without the device.
TEST_F(UdcSerEngineTest, MisbehavingRepliesAreAskedAgainWhileAttemptsLast) {
  struct Case {
    const char* name;
    Fault fault;
    std::size_t sends;  // 0: not checked
  };
  // The split reply completes after 30 ms, inside the 100 ms time-out, so one send is enough. The
  // late one takes 150 ms and outlasts the first time-out, so its number of sends is left open.
  const Case cases[] = {
      {"bad CRC", {.kind = FaultKind::BadCheck}, 2},
      {"other function", OtherFunction(), 2},
      {"cut short", {.kind = FaultKind::HangUp, .at = 4}, 2},
      {"split", {.kind = FaultKind::Split, .at = 3, .ms = 30}, 1},
      {"late", {.kind = FaultKind::Late, .ms = 150}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    // Set after Restart, which has just replaced the device.
    device_->attempts = 2;
    device_->requestTimeoutMs = 100;
    slave_.SetHolding(0, 77);
    sim_->SetPlan(FaultPlan().On(1, c.fault));
    FakeTag& tag = Tag(u"400001", DATATYPE_WORD, 60000);
    // A bad report ends the wait as well, so a read that fails shows at the next check without
    // using up the 2000 ms.
    ASSERT_TRUE(RunUntil([&] { return LastGood(tag).has_value() || BadReports(tag) > 0; }, 2000));
    EXPECT_EQ(LastGood(tag), 77);
    if (c.sends != 0) {
      EXPECT_EQ(Sent().size(), c.sends);
    }
  }
}

// A whole reply that carries more registers than asked for is no value for the block: the read
// fails and is logged, the device is not in error.
TEST_F(UdcSerEngineTest, AReplyOfAnotherLengthFailsTheReadButNotTheDevice) {
  // Replies to a read of one register with byte count 4 and two registers, under a correct frame,
  // where 2 bytes are expected.
  slave_.SetVendorHandler([](std::span<const std::uint8_t> pdu) -> std::optional<std::vector<std::uint8_t>> {
    if (pdu.empty() || pdu[0] != 0x03) return std::nullopt;
    return std::vector<std::uint8_t>{0x03, 0x04, 0x00, 0x01, 0x00, 0x02};
  });
  FakeTag& tag = Tag(u"400001", DATATYPE_WORD, 60000);
  ASSERT_TRUE(
      RunUntil([&] { return LogCount(u"Received block length of 4 does not match expected length of 2") > 0; }));
  // Leaves time for a repeat to appear, so that the single frame counted next means the read was
  // not asked again.
  Run(200);
  EXPECT_EQ(Sent().size(), 1u);
  EXPECT_FALSE(LastGood(tag).has_value());
  EXPECT_FALSE(device_->GetErrorState());
}

// 250 ms ticks count 10 ms each: a 100 ms time-out takes more than ten of them.
TEST_F(UdcSerEngineTest, AStalledTickCountsTenMs) {
  device_->attempts = 2;
  device_->requestTimeoutMs = 100;
  sim_->SetPlan(FaultPlan().From(1, {.kind = FaultKind::Silent}));
  Tag(u"400001", DATATYPE_WORD, 60000);
  ASSERT_TRUE(RunUntil([&] { return !Sent().empty(); }));
  // By the tick itself 2250 ms pass here, far more than the time-out, but they count as 90 ms and
  // the first request is still open.
  for (int i = 0; i < 9; ++i) ASSERT_TRUE(host_->Advance(250));
  EXPECT_EQ(Sent().size(), 1u) << "9 x 10 ms";
  // Another 300 ms counted, enough to pass the time-out. With two attempts the count stops at 2
  // however long the run goes on.
  for (int i = 0; i < 30; ++i) ASSERT_TRUE(host_->Advance(250));
  EXPECT_EQ(Sent().size(), 2u);
}

// The block range in the user's numbering, one higher with zero-based addressing.
TEST_F(UdcSerEngineTest, BlockExceptionsNameTheRange) {
  struct Case {
    std::uint8_t code;
    const WCHAR* address;
    std::u16string message;
    bool deactivated;
  };
  // Codes 2 and 3 log a bad address and leave the device out of error, while code 4 logs the
  // exception and puts the device in error. The range runs from the area's first tag to the row's
  // own, so wire addresses 0 to 10 appear as 400001 to 400011.
  const Case cases[] = {
      {2, u"400011", u"Bad address in block [400001 to 400011] on device 'Channel1.Device1.'", true},
      {3, u"300003", u"Bad address in block [300001 to 300003] on device 'Channel1.Device1.'", true},
      {4, u"100005", u"Block address [100001 to 100005] on device 'Channel1.Device1' responded with exception '4'.",
       false},
  };
  for (const Case& c : cases) {
    Restart();
    sim_->SetPlan(FaultPlan().From(1, Exception(c.code)));
    // One tag at the start of each area fixes the lower end of the block; the row's address fixes
    // the upper end.
    Tag(u"400001", DATATYPE_WORD);
    Tag(u"300001", DATATYPE_WORD);
    Tag(u"100001", DATATYPE_BOOLEAN);
    Tag(c.address, c.address[0] == u'1' ? DATATYPE_BOOLEAN : DATATYPE_WORD);
    Run(600);
    EXPECT_GE(LogCount(c.message), 1u) << c.code;
    EXPECT_EQ(device_->GetErrorState(), !c.deactivated) << c.code;
  }
}

// A busy device pauses the channel for 300 ms; a read of one tag is asked again within its
// attempts, and reported as read (without a value) should the last one find it busy too.
TEST_F(UdcSerEngineTest, ABusyDeviceIsAskedAgainAfterThePause) {
  device_->attempts = 3;
  device_->requestTimeoutMs = 1000;
  slave_.SetHolding(0, 5);
  slave_.SetHolding(1, 6);
  // Two busy replies and then a good one use up exactly the three attempts. The long time-out
  // keeps the gaps between sends from being caused by a time-out.
  sim_->SetPlan(FaultPlan().On(1, Exception(5)).On(2, Exception(5)));
  // The array is read by itself, not as part of a block, which is what gives it the repeats.
  FakeTag& array = Tag(u"400001[2]", DATATYPE_SHORT_ARRAY, 60000);
  ASSERT_TRUE(RunUntil([&] { return array.reports.Count() > 0; }, 3000));
  const std::vector<DWORD> ticks = SendTicks();
  ASSERT_EQ(ticks.size(), 3u);
  EXPECT_GE(ticks[1] - ticks[0], 300u);
  EXPECT_GE(ticks[2] - ticks[1], 300u);
  EXPECT_TRUE(array.reports.Events().back().good);
  EXPECT_FALSE(device_->GetErrorState());

  Restart();
  device_->attempts = 2;
  sim_->SetPlan(FaultPlan().From(1, Exception(5)));
  FakeTag& busy = Tag(u"400001[2]", DATATYPE_SHORT_ARRAY, 60000);
  Run(1000);
  // The size is tested first, so with fewer than two sends the check fails instead of indexing
  // past the end.
  EXPECT_EQ(SendTicks().size() >= 2 ? SendTicks()[1] - SendTicks()[0] >= 300u : false, true);
  EXPECT_EQ(BadReports(busy), 0u);
  EXPECT_FALSE(device_->GetErrorState());
}

// A busy device fails a block read (the device in error until its next good reply) and holds
// the next request back for the pause.
TEST_F(UdcSerEngineTest, ABusyDeviceFailsABlockReadAndPausesTheChannel) {
  device_->requestTimeoutMs = 1000;
  sim_->SetPlan(FaultPlan().On(1, Exception(5)));
  // A rate of 10 ms makes the next read due almost at once, so a gap of 300 ms can only come from
  // the pause.
  FakeTag& tag = Tag(u"400001", DATATYPE_WORD, 10);
  ASSERT_TRUE(RunUntil([&] { return SendTicks().size() >= 2; }, 2000));
  const std::vector<DWORD> ticks = SendTicks();
  EXPECT_GE(ticks[1] - ticks[0], 300u);
  ASSERT_TRUE(RunUntil([&] { return LastGood(tag).has_value(); }));
  EXPECT_FALSE(device_->GetErrorState());
}

TEST_F(UdcSerEngineTest, AWriteTheDeviceRefusesIsLoggedAndFails) {
  sim_->SetPlan(FaultPlan().From(1, Exception(3)));
  FakeTag& tag = WriteOnlyTag(u"400001", DATATYPE_WORD);
  ASSERT_TRUE(Write(tag, Number(VT_R8, 7)));
  ASSERT_TRUE(RunUntil([&] { return WritesDone(tag, false) == 1; }));
  EXPECT_EQ(
      LogCount(
          u"Unable to write to address '400001' on device 'Channel1.Device1.', device responded with exception '3'."),
      1u);
  // A refusal is an answer, so the write is not tried again even though the plan would refuse
  // every request.
  EXPECT_EQ(Sent().size(), 1u);
}

TEST_F(UdcSerEngineTest, WithManualRtsAndNoRaiseDelayRtsIsNotRaisedBeforeTheSend) {
  _tagCOMPARAMS params;
  channel_->GetCommParams(params);
  // Changed before the first tag is added, so that the first send already runs with manual RTS.
  params.dwFlowControl = kFlowRtsManual;
  channel_->SetCommParams(params);
  channel_->rtsRaiseMs = 0;
  channel_->rtsDropMs = 20;
  FakeTag& tag = Tag(u"400001", DATATYPE_WORD, 60000);
  ASSERT_TRUE(RunUntil([&] { return LastGood(tag).has_value(); }));
  FakePort* port = host_->Ports().PortOfSlot(0);
  ASSERT_NE(port, nullptr);
  // Dropping RTS is allowed; what must not occur is a raise, since its delay is 0.
  for (const auto& change : port->rts.Events()) EXPECT_FALSE(change.raised);
}

}  // namespace
}  // namespace udc_ser_test
