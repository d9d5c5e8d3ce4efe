// The driver module in the test host with the real Focas wrappers in its folder and the
// simulated CNC library behind them: the binding at start, reads and writes of every address
// kind, handles and time-outs, retries, vacant macros and a hung library call.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "common/xml/xml_file.h"
#include "drivers/ge/drv_focas_tcp/focas_library.h"
#include "drivers/ge/drv_focas_tcp/tests/focas_test_folder.h"
#include "drivers/test_host/driver_host.h"
#include "platform/com/bstr.h"
#include "platform/sync/message_queue.h"

namespace nx::focas_tcp::test {
namespace {

using driver_test::DriverHost;
using driver_test::FakeChannel;
using driver_test::FakeDevice;
using driver_test::FakeTag;
using driver_test::LogLine;
using driver_test::TagReport;
using sim::CallFault;
using sim::CallFaultKind;
using sim::CallPlan;
using sim::cnc::MacroValue;
using sim::cnc::Model;
using namespace std::chrono_literals;

// PMC type numbers for direct access to the simulated CNC's memory. They are not the lengths that
// appear in the recorded calls, though a 9 turns up there too.
constexpr int kAreaD = 9;
constexpr int kAreaR = 5;
// The same address as the wide literal given to the devices; the two must change together or the
// device finds no CNC.
constexpr const char* kCnc = "10.0.0.1";
constexpr const char* kOtherCnc = "10.0.0.2";

// Runs the driver in a host whose clock the test moves by hand. The usual order is: set up the
// simulated CNC, start the host with its wrapper files, add a channel and devices, then add tags,
// which start scanning at once. After that RunUntil moves the clock while the driver's own threads
// work, and the test looks at tag reports, the log, the recorded library calls and the simulated
// CNC's state.
class FocasDriverTest : public FocasFolderTest {
 protected:
  // The call recording may already hold calls of earlier tests, so its length at the start is kept
  // and CallsOf skips that many.
  FocasDriverTest() : baseline_(calls_->Calls().size()) {}

  void TearDown() override {
    // Hung calls are let go before the host is destroyed. In the other order, stopping the driver
    // could wait for a thread that is still inside the library.
    calls_->Release();
    host_.reset();
  }

  void Start(std::initializer_list<FolderFile> files) {
    host_ = std::make_unique<DriverHost>(MakeFolder(files).c_str());
    // A fatal assertion in a helper leaves just the helper, and the calling test goes on. A failed
    // start therefore shows up first here and then in what follows.
    ASSERT_TRUE(host_->Start());
  }

  FakeChannel& Channel(const WCHAR* name = u"Channel1") { return host_->AddChannel(name); }

  FakeDevice& Device(FakeChannel& channel, const WCHAR* name, const WCHAR* id, int number) {
    FakeDevice& device = channel.AddDevice(name, u"Series 16i", number);
    device.SetStringId(id);
    device.driverNum = number;
    // 1000 ms reaches the library as a timeout of 1 second, which the handle test checks.
    device.requestTimeoutMs = 1000;
    return device;
  }

  // The driver started with `files`, one channel and one device of the CNC at kCnc.
  FakeDevice& OneDevice(std::initializer_list<FolderFile> files = {kExtendedWrapperFile}) {
    Start(files);
    FakeChannel& channel = Channel();
    FakeDevice& device = Device(channel, u"Cnc", u"10.0.0.1", 0);
    // The device is already in the channel when it starts, and tags can be added afterwards.
    host_->StartChannel(channel);
    return device;
  }

  // Adds the tag, with its address as its name, and puts it on scan every 100 ms. From then on the
  // device is in use, so its settings other than the port can no longer be changed by a load.
  FakeTag& Tag(FakeDevice& device, const WCHAR* address, DATATYPE type, int readWrite = 1) {
    FakeTag& tag = device.AddTag(address, address, type, 100);
    tag.readWrite = readWrite;
    // An expectation and not an assertion, because a function that returns a reference cannot use
    // the fatal form.
    EXPECT_TRUE(host_->AddTag(tag)) << std::string(address, address + std::char_traits<char16_t>::length(address));
    host_->StartScan(tag);
    return tag;
  }

  // Runs the driver until `done`, moving its tick on 50 ms every 10 ms for at most 500 steps.
  template <typename Done>
  bool RunUntil(Done done, DWORD stepMs = 50) {
    // At most 500 steps of 10 ms are about 5 seconds of real time, in which the driver's clock
    // moves on 25 seconds with the default step. The condition is tested before each step and once
    // more after the last.
    for (int step = 0; step < 500; ++step) {
      if (done()) return true;
      host_->Tick().Advance(stepMs);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
  }
  // The same with the tick standing still: no further read falls due.
  template <typename Done>
  bool WaitUntil(Done done) {
    // Real time still passes, so work already started can finish and be seen.
    return RunUntil(done, 0);
  }

  // True once any good report has been recorded, even one long past. To wait for a new value,
  // clear the tag's reports first.
  bool Good(const FakeTag& tag) {
    return RunUntil([&] { return tag.reports.CountIf([](const TagReport& r) { return r.good; }) > 0; });
  }
  // Searches from the newest report back. The -1 for "no good report" is also what a true boolean
  // reads as, so call Good before relying on it.
  double LastGood(const FakeTag& tag) {
    const std::vector<TagReport> reports = tag.reports.Events();
    for (auto it = reports.rbegin(); it != reports.rend(); ++it) {
      if (it->good) return it->number;
    }
    return -1;
  }
  bool Bad(const FakeTag& tag) {
    return RunUntil([&] { return tag.reports.CountIf([](const TagReport& r) { return !r.good; }) > 0; });
  }
  // Counts the writes finished since the tag was made, so a second write on the same tag has to
  // wait for a count of 2.
  bool Written(const FakeTag& tag, std::size_t count = 1) {
    return RunUntil([&] { return tag.writes.Count() >= count; });
  }

  // Matches the whole line and counts over the life of the host. A new host starts with an empty
  // log; channels that share a host share the counts.
  std::size_t Logged(const std::u16string& text) {
    return host_->Log().CountIf([&](const LogLine& line) { return line.text == text; });
  }
  std::string DumpLog() {
    std::string text;
    for (const LogLine& line : host_->Log().Events()) text += std::string(line.text.begin(), line.text.end()) + "\n";
    return text;
  }
  std::size_t LoggedStart(const std::u16string& start) {
    return host_->Log().CountIf([&](const LogLine& line) { return line.text.starts_with(start); });
  }

  // The recorded calls of `name` since the test began.
  std::vector<std::string> CallsOf(const std::string& name) {
    // Works on a copy of the recording, since the driver's threads may add calls meanwhile.
    // Callers that need a count for one part of a test take the difference of two counts.
    std::vector<std::string> texts;
    const std::vector<sim::RecordedCall> calls = calls_->Calls();
    for (std::size_t i = baseline_; i < calls.size(); ++i) {
      if (calls[i].name == name) texts.push_back(calls[i].text);
    }
    return texts;
  }
  std::size_t Count(const std::string& name) { return CallsOf(name).size(); }

  struct SlaveArea {
    const char16_t* type;
    int start;
    int end;
  };
  // Makes the device a slave device with `areas`, as a loaded project sets it.
  static bool MakeSlave(FakeDevice& device, std::initializer_list<SlaveArea> areas) {
    // Goes through the device's own settings loader, so its checks apply. Call it before the
    // device has tags: while the device is in use, the load would succeed but leave the slave
    // settings as they were.
    std::u16string text =
        u"<Device><UnsolicitedTransferControl><SlaveDevice>true</SlaveDevice></UnsolicitedTransferControl>"
        u"<UnsolicitedDataAreaList>";
    int number = 0;
    for (const SlaveArea& area : areas) {
      const auto number16 = [](int value) {
        const std::string digits = std::to_string(value);
        return std::u16string(digits.begin(), digits.end());
      };
      // Areas are numbered from 1 without a gap, as the loader demands; the order in the list is
      // therefore the order of the areas in each message.
      text += u"<UnsolicitedDataArea><Area>" + number16(++number) + u"</Area><PMCAddressType>" + area.type +
              u"</PMCAddressType><StartAddress>" + number16(area.start) + u"</StartAddress><EndAddress>" +
              number16(area.end) + u"</EndAddress></UnsolicitedDataArea>";
    }
    text += u"</UnsolicitedDataAreaList></Device>";
    CXmlFile xml;
    return xml.OpenFragment(text.c_str()) &&
           device.CustomProp()->Load(&xml, xml.GetElement(nullptr, nullptr, u"Device", false), nullptr);
  }

  // The driver started with the channel `name` and its slave device "Slave" of the CNC at
  // kCnc with the areas R0-R99 and D100-D199; the message server runs unless the test says.
  FakeDevice& StartSlave(bool serverRunning = true, const WCHAR* name = u"Channel1") {
    if (serverRunning) {
      EXPECT_TRUE(messageServer_.Run());
    }
    cnc_->AddCnc(kCnc, 8193, Model::Series16i);
    // A second call finds the host running and just adds a channel to it, so the wrapper files are
    // put in the folder once.
    if (host_ == nullptr) Start({kExtendedWrapperFile});
    return SlaveOn(Channel(name));
  }
  FakeDevice& SlaveOn(FakeChannel& channel) {
    FakeDevice& slave = Device(channel, u"Slave", u"10.0.0.1", 1);
    host_->StartChannel(channel);
    // The slave settings arrive after the channel has started, so the driver has to notice them on
    // a running channel.
    EXPECT_TRUE(MakeSlave(slave, {{u"R", 0, 99}, {u"D", 100, 199}}));
    return slave;
  }

  bool WriteText(FakeTag& tag, const char16_t* text, DWORD handle) {
    VARIANT value;
    value.vt = VT_BSTR;
    value.bstrVal = SysAllocString(text);
    // The result says only that the write was queued. Its outcome comes later in the tag's writes,
    // which Written waits for.
    const bool queued = host_->WriteValue(tag, value, handle);
    SysFreeString(value.bstrVal);
    return queued;
  }
  bool WriteNumber(FakeTag& tag, double number, DWORD handle) {
    VARIANT value;
    // Numbers go in as doubles whatever the tag's type, so these writes also cover the conversion
    // to the type of the address.
    value.vt = VT_R8;
    value.dblVal = number;
    return host_->WriteValue(tag, value, handle);
  }

  const std::size_t baseline_;
  std::unique_ptr<DriverHost> host_;
};

TEST_F(FocasDriverTest, AProjectReadsAndWritesPmcOffsetAndMacroData) {
  cnc_->AddCnc(kCnc, 8193, Model::Series16i);
  // 42 is binary 00101010, so the same byte also serves the two boolean rows: bit 1 is set and bit
  // 0 is clear.
  cnc_->SetPmc(kCnc, kAreaR, 100, {42});
  // The low byte comes first, so these two bytes read as the word 0x1234.
  cnc_->SetPmc(kCnc, kAreaD, 0, {0x34, 0x12});
  cnc_->SetToolOffset(kCnc, 1, 0, -1234);
  cnc_->SetWorkOffset(kCnc, 7, 1, 5678);  // ZOFS:1:7: work offset 7 of axis 1
  // A macro is a mantissa and a count of decimal places: 125 with 1 place is 12.5, and 314159 with
  // 5 places below is 3.14159.
  cnc_->SetMacro(kCnc, 100, {125, 1});
  cnc_->SetMacro(kCnc, 1000, {314159, 5});
  FakeDevice& device = OneDevice({kExtendedWrapperFile, kCommonWrapperFile});
  struct Read {
    const WCHAR* address;
    DATATYPE type;
    double value;
  };
  const Read kReads[] = {
      {u"R100", DATATYPE_BYTE, 42},       {u"D0", DATATYPE_WORD, 0x1234},   {u"TOFS:1:0", DATATYPE_LONG, -1234},
      {u"ZOFS:1:7", DATATYPE_LONG, 5678}, {u"#100", DATATYPE_FLOAT, 12.5},  {u"#1000", DATATYPE_FLOAT, 3.14159},
      {u"R100.1", DATATYPE_BOOLEAN, -1},  {u"R100.0", DATATYPE_BOOLEAN, 0},  // VARIANT_TRUE is -1
  };
  std::vector<FakeTag*> tags;
  // All tags go on scan before the first wait, so the kinds of address are read side by side and
  // not one after the other.
  for (const Read& read : kReads) tags.push_back(&Tag(device, read.address, read.type));
  for (std::size_t i = 0; i < tags.size(); ++i) {
    ASSERT_TRUE(Good(*tags[i])) << i;
    // The macro values pass through a 32-bit float, which cannot hold 3.14159 exactly; hence a
    // tolerance.
    EXPECT_NEAR(LastGood(*tags[i]), kReads[i].value, 1e-5) << i;
  }

  FakeTag& byte = Tag(device, u"R101", DATATYPE_BYTE);
  ASSERT_TRUE(WriteNumber(byte, 7, 11));
  ASSERT_TRUE(Written(byte));
  EXPECT_EQ(byte.writes.Events()[0].result, 1);
  EXPECT_EQ(cnc_->Pmc(kCnc, kAreaR, 101, 1), std::vector<std::uint8_t>{7});
  // The writes below pick their tags by position in kReads: 2 is the tool offset, 3 the work
  // offset and 4 macro #100. A row put in front of these would shift them.
  ASSERT_TRUE(WriteNumber(*tags[2], -99, 12));
  ASSERT_TRUE(Written(*tags[2]));
  EXPECT_EQ(cnc_->ToolOffset(kCnc, 1, 0), -99);
  ASSERT_TRUE(WriteNumber(*tags[3], 77, 13));
  ASSERT_TRUE(Written(*tags[3]));
  EXPECT_EQ(cnc_->WorkOffset(kCnc, 7, 1), 77);
  // 12.5 goes as the mantissa 125 x 10^5 with the exponent 6.
  ASSERT_TRUE(WriteNumber(*tags[4], 12.5, 14));
  ASSERT_TRUE(Written(*tags[4]));
  // The fields are handle 1, macro 100, the length 10, then mantissa and decimal places: 12500000
  // / 10^6 = 12.5.
  EXPECT_EQ(CallsOf("cnc_wrmacro").back(), "cnc_wrmacro 1 100 10 12500000 6");
}

TEST_F(FocasDriverTest, ABooleanWriteSendsTheOneByteThatHoldsTheBit) {
  cnc_->AddCnc(kCnc, 8193, Model::Series16i);
  // Bit 3 of 0xA5 (10100101) is clear, so setting it gives 0xAD and leaves the other seven bits
  // alone. R101 is there to show whether the write touches a neighbour.
  cnc_->SetPmc(kCnc, kAreaR, 100, {0xA5, 0x77});
  FakeDevice& device = OneDevice();
  // The tag is added but not put on scan, so the write is the only request made for it.
  FakeTag& bit = device.AddTag(u"Bit", u"R100.3", DATATYPE_BOOLEAN, 100);
  ASSERT_TRUE(host_->AddTag(bit));
  // The CNC changes R101 after the driver last saw it; the write must not put it back.
  cnc_->SetPmc(kCnc, kAreaR, 101, {0x11});
  VARIANT on;
  on.vt = VT_BOOL;
  on.boolVal = VARIANT_TRUE;
  ASSERT_TRUE(host_->WriteValue(bit, on, 5));
  ASSERT_TRUE(Written(bit));
  EXPECT_EQ(bit.writes.Events()[0].result, 1);
  // R100 has gained its bit and R101 still holds the 0x11 that the CNC put there itself.
  EXPECT_EQ(cnc_->Pmc(kCnc, kAreaR, 100, 2), (std::vector<std::uint8_t>{0xAD, 0x11}));
  const std::vector<std::string> writes = CallsOf("pmc_wrpmcrng");
  ASSERT_EQ(writes.size(), 1u);
  // The 9 is the length of the block, 8 bytes in front of the data plus one data byte. A write of
  // two bytes would show 10.
  EXPECT_TRUE(writes[0].starts_with("pmc_wrpmcrng 1 9 ")) << writes[0];
}

TEST_F(FocasDriverTest, StringWritesSendTheTextWithItsEndOrTheLengthOfTheTag) {
  cnc_->AddCnc(kCnc, 8193, Model::Series16i);
  // Twelve bytes for a tag of ten: the last two show whether a write runs past the end of the tag.
  cnc_->SetPmc(kCnc, kAreaD, 300, std::vector<std::uint8_t>(12, 'x'));
  FakeDevice& device = OneDevice();
  FakeTag& text = device.AddTag(u"Text", u"D300.10 M", DATATYPE_STRING, 100);
  ASSERT_TRUE(host_->AddTag(text));
  struct Case {
    const char16_t* written;
    const char* call;
    std::string stored;
  };
  // "abc" sends its three letters and the zero, 8 + 4 = 12 bytes in the call, and what lies behind
  // stays 'x'. The twelve letters are cut to the tag's ten, 8 + 10 = 18 bytes, with no room for a
  // zero. The first expected text needs its length given, as the zero inside would otherwise end
  // it.
  const Case kCases[] = {
      {u"abc", "pmc_wrpmcrng 1 12 ", std::string("abc\0xxxxxxxx", 12)},
      {u"ABCDEFGHIJKL", "pmc_wrpmcrng 1 18 ", "ABCDEFGHIJxx"},
  };
  std::size_t count = 0;
  for (const Case& c : kCases) {
    ASSERT_TRUE(WriteText(text, c.written, 20));
    ASSERT_TRUE(Written(text, ++count));
    EXPECT_TRUE(CallsOf("pmc_wrpmcrng").back().starts_with(c.call)) << CallsOf("pmc_wrpmcrng").back();
    const std::vector<std::uint8_t> stored = cnc_->Pmc(kCnc, kAreaD, 300, 12);
    EXPECT_EQ(std::string(stored.begin(), stored.end()), c.stored);
  }
}

TEST_F(FocasDriverTest, AVacantMacroOfABlockFailsItOnceWithoutTheDeviceError) {
  cnc_->AddCnc(kCnc, 8193, Model::Series16i);
  // The 28 variables of the expected request. It is 232 bytes long, 8 in front and 8 for each
  // variable: 8 + 28 * 8.
  for (int number = 100; number <= 127; ++number) cnc_->SetMacro(kCnc, number, {number, 0});
  // A mantissa of 0 with -1 decimal places marks a vacant variable; a plain zero would be {0, 0}.
  cnc_->SetMacro(kCnc, 105, {0, -1});
  FakeDevice& device = OneDevice();
  FakeTag& first = Tag(device, u"#100", DATATYPE_FLOAT);
  FakeTag& vacant = Tag(device, u"#105", DATATYPE_FLOAT);
  FakeTag& last = Tag(device, u"#127", DATATYPE_FLOAT);
  // #100 holds a value, yet it goes bad as well: one vacant variable fails the whole block it is
  // read with.
  ASSERT_TRUE(Bad(first));
  ASSERT_TRUE(RunUntil([&] { return CallsOf("cnc_rdmacror").size() >= 3; }));
  // #100 to #127 are in block 3 of 32 variables (#96 to #127).
  EXPECT_TRUE(CallsOf("cnc_rdmacror")[0].starts_with("cnc_rdmacror 1 100 127 232 ")) << CallsOf("cnc_rdmacror")[0];
  // At least three reads have met the vacant macro by now, so a single line shows that the message
  // is not repeated on each scan.
  EXPECT_EQ(LoggedStart(u"Could not read one or more vacant macros"), 1u);
  EXPECT_EQ(device.errorStates.CountIf([](bool error) { return error; }), 0u);
  EXPECT_EQ(vacant.reports.CountIf([](const TagReport& r) { return r.good; }), 0u);
  // Giving the variable a value is enough to bring the block back; nothing has to be restarted.
  cnc_->SetMacro(kCnc, 105, {105, 0});
  ASSERT_TRUE(Good(last));
  EXPECT_EQ(LastGood(last), 127);
}

TEST_F(FocasDriverTest, ALostSocketRenewsTheHandleAndCostsATry) {
  struct Case {
    int attempts;
    std::size_t reads;  // of the first request
    std::size_t opens;
  };
  // Each lost read renews the handle, the last try included. With one attempt that is 1 read and 2
  // opens, the first handle and its renewal; with three attempts it is 3 reads and 1 + 3 = 4
  // opens.
  for (const Case c : {Case{1, 1, 2}, Case{3, 3, 4}}) {
    SCOPED_TRACE(c.attempts);
    cnc_->Reset();
    cnc_->AddCnc(kCnc, 8193, Model::Series16i);
    // From the first call on, each PMC read fails, so the renewed handles do not help and the
    // attempts run out.
    calls_->SetPlan(CallPlan().From("pmc_rdpmcrng", 1, {.kind = CallFaultKind::Result, .result = -16}));
    const std::size_t reads = Count("pmc_rdpmcrng");
    const std::size_t opens = Count("cnc_allclibhndl3");
    FakeDevice& device = OneDevice();
    // Set before the tag is added, so the first request already goes by it.
    device.attempts = c.attempts;
    Tag(device, u"R100", DATATYPE_BYTE);
    // The first request alone: the scan starts on a timer pass (passes run in real time while
    // the tick stands still) and its first period begins 50 ms later; the tick then moves one
    // scan on and stands still, so no second read falls due.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    host_->Tick().Advance(100);
    const std::u16string failed =
        u"Read error occurred for address starting at 'R100' on device 'Channel1.Cnc'.  FWLIB error: -16.";
    // The tick must stand still here. RunUntil would let the next scan fall due and add its reads
    // and opens to the counts.
    ASSERT_TRUE(WaitUntil([&] { return Logged(failed) == 1 && calls_->Count("cnc_settimeout") > 0; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // nothing more comes
    // The counts are differences because both rounds of the loop run in one test and share its
    // baseline.
    EXPECT_EQ(Count("pmc_rdpmcrng") - reads, c.reads) << calls_->Dump();
    EXPECT_EQ(Count("cnc_allclibhndl3") - opens, c.opens);
    EXPECT_EQ(Logged(failed), 1u);
    host_.reset();
    // The files go once the host that loaded them is gone, so that the next OneDevice can put the
    // same names into the folder again.
    std::filesystem::remove(folder_.Os("drv_focas_tcp_u.dll"));
    std::filesystem::remove(folder_.Os("focaswrapx_u.edl"));
  }
  // One lost socket, then the renewed handle answers.
  cnc_->Reset();
  cnc_->AddCnc(kCnc, 8193, Model::Series16i);
  cnc_->SetPmc(kCnc, kAreaR, 100, {9});
  // Only the very next PMC read fails: the plan counts calls from the start of the recording, so
  // it is the present count plus 1.
  calls_->SetPlan(
      CallPlan().On("pmc_rdpmcrng", calls_->Count("pmc_rdpmcrng") + 1, {.kind = CallFaultKind::Result, .result = -16}));
  FakeDevice& device = OneDevice();
  device.attempts = 2;
  FakeTag& tag = Tag(device, u"R100", DATATYPE_BYTE);
  ASSERT_TRUE(Good(tag));
  EXPECT_EQ(LastGood(tag), 9);
  // One open handle shows that the lost one was not kept beside its replacement.
  EXPECT_EQ(cnc_->Handles().size(), 1u);
  // The second try succeeded within the same request, so the tag never sees the lost socket.
  EXPECT_EQ(tag.reports.CountIf([](const TagReport& r) { return !r.good; }), 0u);
}

TEST_F(FocasDriverTest, WithoutAHandleAReadFailsAtOnceAndSaysSoOnce) {
  FakeDevice& device = OneDevice();  // no CNC answers at 10.0.0.1
  FakeTag& tag = Tag(device, u"R100", DATATYPE_BYTE);
  // The driver keeps trying to open a handle; three attempts give a repeated message the chance to
  // show itself.
  ASSERT_TRUE(RunUntil([&] { return Count("cnc_allclibhndl3") >= 3; }));
  // Without a handle the driver does not even call the read function, so no request timeout is
  // spent on it.
  EXPECT_EQ(Count("pmc_rdpmcrng"), 0u);
  EXPECT_EQ(Logged(u"Could not acquire library handle for device 'Channel1.Cnc'. FWLIB error: -16."), 1u);
  EXPECT_GT(device.errorStates.CountIf([](bool error) { return error; }), 0u);
  EXPECT_EQ(tag.reports.CountIf([](const TagReport& r) { return r.good; }), 0u);
}

TEST_F(FocasDriverTest, HandlesPerDeviceAndTheRequestTimeout) {
  cnc_->AddCnc(kCnc, 8193, Model::Series16i);
  Start({kExtendedWrapperFile});
  FakeChannel& channel = Channel();
  FakeDevice& one = Device(channel, u"One", u"10.0.0.1", 0);
  FakeDevice& two = Device(channel, u"Two", u"10.0.0.1", 1);
  host_->StartChannel(channel);
  FakeTag& a = Tag(one, u"R1", DATATYPE_BYTE);
  FakeTag& b = Tag(two, u"R2", DATATYPE_BYTE);
  ASSERT_TRUE(Good(a));
  ASSERT_TRUE(Good(b));
  // Two devices on one address and port still hold a handle each.
  ASSERT_EQ(cnc_->Handles().size(), 2u);
  // The 1000 ms of the Device helper, passed on in whole seconds.
  EXPECT_EQ(cnc_->Handles()[0].timeoutSeconds, 1);
  const std::size_t opens = Count("cnc_allclibhndl3");
  struct Case {
    int timeoutMs;
    const char* call;
  };
  // The library takes seconds, so 3000 ms becomes 3, while 500 ms becomes 1 and not 0.
  for (const Case c : {Case{3000, "cnc_settimeout 1 3"}, Case{500, "cnc_settimeout 1 1"}}) {
    const std::size_t timeouts = Count("cnc_settimeout");
    // Changed while the device is running and its handle is open; the driver has to pick it up by
    // itself.
    one.requestTimeoutMs = c.timeoutMs;
    ASSERT_TRUE(RunUntil([&] { return Count("cnc_settimeout") > timeouts; }));
    EXPECT_EQ(CallsOf("cnc_settimeout").back(), c.call);
  }
  // No handle was opened meanwhile, so the new timeout was set on the one in use.
  EXPECT_EQ(Count("cnc_allclibhndl3"), opens);
}

TEST_F(FocasDriverTest, AHungCallStallsNoOtherChannel) {
  cnc_->AddCnc(kCnc, 8193, Model::Series16i);
  cnc_->AddCnc(kOtherCnc, 8193, Model::Series16i);
  cnc_->SetToolOffset(kOtherCnc, 1, 0, 31);
  // Only PMC reads hang. The other channel therefore reads a tool offset, which goes through a
  // different library call.
  calls_->SetPlan(CallPlan().From("pmc_rdpmcrng", 1, {.kind = CallFaultKind::Hang}));
  Start({kExtendedWrapperFile});
  FakeChannel& hung = Channel(u"Hung");
  FakeChannel& free = Channel(u"Free");
  FakeDevice& first = Device(hung, u"Cnc", u"10.0.0.1", 0);
  FakeDevice& second = Device(free, u"Cnc", u"10.0.0.2", 0);
  host_->StartChannel(hung);
  host_->StartChannel(free);
  FakeTag& stalled = Tag(first, u"R100", DATATYPE_BYTE);
  FakeTag& served = Tag(second, u"TOFS:1:0", DATATYPE_LONG);
  ASSERT_TRUE(RunUntil([&] { return calls_->Hung("pmc_rdpmcrng") == 1; }));
  // Three reports, not one: a single value might have been read before the first channel got
  // stuck.
  ASSERT_TRUE(RunUntil([&] { return served.reports.Count() >= 3; }));
  EXPECT_EQ(LastGood(served), 31);
  EXPECT_EQ(stalled.reports.Count(), 0u);
  // The plan is cleared before the hung call is released; otherwise the next read would hang again
  // and the stalled tag would never get its value.
  calls_->SetPlan({});
  calls_->Release();
  ASSERT_TRUE(Good(stalled));
}

TEST_F(FocasDriverTest, TheExtendedWrapperIsPreferredAndSlaveDevicesNeedIt) {
  struct Case {
    std::vector<FolderFile> files;
    bool unsolicited;
  };
  // With both wrappers present slave devices are served, so the extended one was chosen. With the
  // common one alone, masters work and slaves do not.
  const Case kCases[] = {
      {{kExtendedWrapperFile, kCommonWrapperFile}, true},
      {{kCommonWrapperFile}, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.unsolicited);
    cnc_->AddCnc(kCnc, 8193, Model::Series16i);
    host_ = std::make_unique<DriverHost>(MakeFolder({}).c_str());
    // The wrappers are linked after the host is made but before it starts, which is when the
    // driver looks for them.
    for (const FolderFile& file : c.files) std::filesystem::create_symlink(file.built, folder_.Os(file.name));
    ASSERT_TRUE(host_->Start());
    EXPECT_EQ(LoggedStart(u"Unable to start"), 0u);
    FakeChannel& channel = Channel();
    FakeDevice& master = Device(channel, u"Master", u"10.0.0.1", 0);
    FakeDevice& slave = Device(channel, u"Slave", u"10.0.0.1", 1);
    host_->StartChannel(channel);
    ASSERT_TRUE(MakeSlave(slave, {{u"R", 0, 99}}));
    FakeTag& read = Tag(master, u"R5", DATATYPE_BYTE);
    FakeTag& fed = Tag(slave, u"R5", DATATYPE_BYTE, 0);
    ASSERT_TRUE(Good(read));
    // A slave device without support may have its tag reported bad or detached; either ends the
    // wait.
    ASSERT_TRUE(RunUntil([&] { return fed.reports.Count() > 0 || !fed.IsAttached(); }));
    EXPECT_EQ(Logged(u"Installed version of Focas Data Window Library does not support unsolicited communication.  "
                     u"Device 'Channel1.Slave' deactivated."),
              c.unsolicited ? 0u : 1u);
    // No message is sent in this test, so a good value on a slave tag would have been read from
    // somewhere else.
    EXPECT_EQ(fed.reports.CountIf([](const TagReport& r) { return r.good; }), 0u);
    host_.reset();
    // The folder is emptied after the host is gone, so the second case cannot find the extended
    // wrapper of the first.
    for (const auto& entry : std::filesystem::directory_iterator(folder_.Os(""))) std::filesystem::remove(entry);
  }
}

TEST_F(FocasDriverTest, WithoutAUsableWrapperEveryChannelIsRefused) {
  // The second set holds the common wrapper, which would do on its own. It is refused all the
  // same, so an unusable first wrapper does not make the driver fall back to the other.
  for (const std::vector<FolderFile>& files :
       {std::vector<FolderFile>{}, std::vector<FolderFile>{kWrapperWithoutDetailFile, kCommonWrapperFile}}) {
    SCOPED_TRACE(files.size());
    host_ = std::make_unique<DriverHost>(MakeFolder({}).c_str());
    for (const FolderFile& file : files) std::filesystem::create_symlink(file.built, folder_.Os(file.name));
    ASSERT_TRUE(host_->Start());
    EXPECT_EQ(Logged(u"Unable to start the GE Focas Data Window Library services."), 1u);
    FakeChannel& channel = Channel();
    // Starting the driver itself succeeds; it is the channel that is refused, and the host turns
    // that into an exception.
    EXPECT_THROW(host_->StartChannel(channel), std::runtime_error);
    host_.reset();
    for (const auto& entry : std::filesystem::directory_iterator(folder_.Os(""))) std::filesystem::remove(entry);
  }
}

TEST_F(FocasDriverTest, TheBindingCountsLoadsAndTheCommonWrapperLacksTheUnsolicitedCalls) {
  MakeFolder({kCommonWrapperFile});
  CFocasLibrary library;
  ASSERT_TRUE(library.Load(FolderPath()));
  ASSERT_TRUE(library.Load(FolderPath()));
  EXPECT_EQ(library.LoadCount(), 2);
  EXPECT_FALSE(library.HasUnsolicited());
  BYTE detail[8] = {};
  // A function that the common wrapper lacks answers with kNotLoaded, so it can be called without
  // asking HasUnsolicited first.
  EXPECT_EQ(library.GetDtailErr(1, detail), kNotLoaded);
  EXPECT_EQ(library.UnsolicStop(1, 1), kNotLoaded);
  USHORT handle = 0;
  cnc_->AddCnc(kCnc, 8193, Model::Series16i);
  EXPECT_EQ(library.AllclibHndl3(kCnc, 8193, 3, &handle), 0);
  EXPECT_NE(handle, 0);
  // Two loads are counted, but a single Unload brings the count to 0 and cuts off the calls, as
  // the last line shows.
  library.Unload();
  EXPECT_EQ(library.LoadCount(), 0);
  EXPECT_EQ(library.FreelibHndl(handle), kNotLoaded);
}

TEST_F(FocasDriverTest, ASlaveDevicesTagsReadBadUntilItsFirstMessageAndThenFollowEachMessage) {
  FakeDevice& slave = StartSlave();
  struct Fed {
    const WCHAR* address;
    DATATYPE type;
    std::size_t area;
    std::size_t at;
  };
  // Area and offset say where in a message the tag's bytes lie: D150 is in the second area, which
  // starts at D100, so at offset 50. R99 and D100 are the edges, the last byte of one area and the
  // first of the next.
  const Fed kFed[] = {{u"R5", DATATYPE_BYTE, 0, 5},
                      {u"R99", DATATYPE_BYTE, 0, 99},
                      {u"D150", DATATYPE_WORD, 1, 50},
                      {u"D100", DATATYPE_BYTE, 1, 0}};
  std::vector<FakeTag*> tags;
  for (const Fed& fed : kFed) tags.push_back(&Tag(slave, fed.address, fed.type, 0));
  // Before the first message there is no data, and the tags say so with a bad report instead of
  // staying silent or showing zeros.
  for (FakeTag* tag : tags) ASSERT_TRUE(Bad(*tag));
  ASSERT_TRUE(RunUntil([&] { return cnc_->Sessions().size() == 1; }));
  for (FakeTag* tag : tags) EXPECT_EQ(tag->reports.CountIf([](const TagReport& r) { return r.good; }), 0u);
  EXPECT_TRUE(
      RunUntil([&] { return Logged(u"Started unsolicited message service for device 'Channel1.Slave'.") == 1; }));
  const std::int16_t number = cnc_->Sessions()[0].message;

  for (const std::uint8_t value : {0x21, 0x42}) {
    SCOPED_TRACE(value);
    // Each area has to be sent at its full configured size, 100 bytes here. The word at D150 finds
    // its value in the low byte and a zero in the next.
    std::vector<std::vector<std::uint8_t>> areas = {std::vector<std::uint8_t>(100), std::vector<std::uint8_t>(100)};
    // Each tag gets its own value, 0x21 to 0x24 in the first round, so data taken from the wrong
    // area or offset cannot pass.
    for (std::size_t i = 0; i < std::size(kFed); ++i)
      areas[kFed[i].area][kFed[i].at] = static_cast<std::uint8_t>(value + i);
    // Without this, Good in the second round would be satisfied by the report of the first.
    for (FakeTag* tag : tags) tag->reports.Clear();
    ASSERT_TRUE(cnc_->SendMessage(number, areas));
    for (std::size_t i = 0; i < tags.size(); ++i) {
      ASSERT_TRUE(Good(*tags[i])) << i;
      EXPECT_EQ(LastGood(*tags[i]), value + i) << i;
    }
  }
  // A message whose second area is a byte short makes every tag of the device bad.
  for (FakeTag* tag : tags) tag->reports.Clear();
  ASSERT_TRUE(cnc_->SendMessage(number, {std::vector<std::uint8_t>(100), std::vector<std::uint8_t>(99)}));
  // Looks at the newest report and not just for any bad one, since the state the tags end in is
  // what counts.
  for (FakeTag* tag : tags)
    ASSERT_TRUE(RunUntil([&] { return !tag->reports.Events().empty() && !tag->reports.Events().back().good; }));
  host_.reset();
  // Destroying the host stops the session and gives back its handle, so nothing stays registered
  // with the CNC.
  EXPECT_TRUE(cnc_->Sessions().empty());
  EXPECT_TRUE(cnc_->Handles().empty());
}

// Two data areas of one PMC type within one read block of the type: each area's tags are read
// from their own area.
TEST_F(FocasDriverTest, TagsOfTwoDataAreasOfOneTypeInOneBlockReadEachFromItsArea) {
  FakeDevice& slave = StartSlave();
  // Replaces the areas that StartSlave set, which works because the device has no tags yet. R200
  // to R255 is 56 bytes, and with the default request size of 256 both areas lie in the type's
  // first block.
  ASSERT_TRUE(MakeSlave(slave, {{u"R", 0, 99}, {u"R", 200, 255}}));
  FakeTag& low = Tag(slave, u"R10", DATATYPE_BYTE, 0);
  FakeTag& high = Tag(slave, u"R210", DATATYPE_BYTE, 0);
  FakeTag& last = Tag(slave, u"R255", DATATYPE_BYTE, 0);
  ASSERT_TRUE(RunUntil([&] { return cnc_->Sessions().size() == 1; }));
  ASSERT_TRUE(
      RunUntil([&] { return Logged(u"Started unsolicited message service for device 'Channel1.Slave'.") == 1; }));
  std::vector<std::vector<std::uint8_t>> areas = {std::vector<std::uint8_t>(100), std::vector<std::uint8_t>(56)};
  // R10 and R210 lie at the same offset, 10, of their areas, so mixing up the areas would swap
  // 0x11 and 0x22. Offset 55 is R255, the last byte of the second area.
  areas[0][10] = 0x11;
  areas[1][10] = 0x22;
  areas[1][55] = 0x33;
  ASSERT_TRUE(cnc_->SendMessage(cnc_->Sessions()[0].message, areas));
  ASSERT_TRUE(Good(low));
  ASSERT_TRUE(Good(high));
  ASSERT_TRUE(Good(last));
  EXPECT_EQ(LastGood(low), 0x11);
  EXPECT_EQ(LastGood(high), 0x22);
  EXPECT_EQ(LastGood(last), 0x33);
}

TEST_F(FocasDriverTest, TheNotificationWindowHandlesItsSlotsKindsAndReconnectsOnOutages) {
  FakeDevice& slave = StartSlave();
  FakeTag& tag = Tag(slave, u"R5", DATATYPE_BYTE, 0);
  const std::u16string started = u"Started unsolicited message service for device 'Channel1.Slave'.";
  ASSERT_TRUE(RunUntil([&] { return Logged(started) == 1; }));
  const sim::cnc::UnsolicitedSession session = cnc_->Sessions()[0];
  // The window's message number depends on the channel: 0x8000 plus the slot the session was
  // registered with.
  const UINT own = 0x8000u + static_cast<UINT>(session.slot);
  struct Send {
    UINT message;
    INT_PTR kind;
    LPARAM argument;
    LRESULT result;
  };
  // Kind 0 announces data and carries the session's number in the last parameter. The results tell
  // the library what happened: 17 for a number without a session, 16 when there is nothing to
  // fetch, 0 otherwise.
  const Send kSends[] = {
      {own, 0, session.message + 100, 17},  // no session owns the number
      {own, 0, session.message, 16},        // nothing waits to be read
      {0x8064, 0, session.message, 0},      // not a channel slot: the default handling
      {own, 7, 0, 0},                       // an unknown kind
  };
  for (const Send& send : kSends) {
    EXPECT_EQ(
        SendMessageW(static_cast<HWND>(session.window), send.message, static_cast<WPARAM>(send.kind), send.argument),
        send.result)
        << send.message << " " << send.kind;
  }
  // None of the four messages brought data, so none may make the tag good.
  EXPECT_TRUE(tag.reports.CountIf([](const TagReport& r) { return r.good; }) == 0);

  struct Outage {
    std::int32_t kind;
    const char16_t* logged;
    bool reconnects;
  };
  // A power up is just logged. The other three end the session, and the driver has to register a
  // new one by itself.
  const Outage kOutages[] = {
      {1, u"Received CNC power up notification from unsolicited message server.", false},
      {-1, u"Received CNC power down notification from unsolicited message server.  Reconnecting slave devices.", true},
      {-2, u"Received unsolicited message server shutdown notification.", true},
      {-3, u"Received socket error notification from unsolicited message server.", true},
  };
  // Starts at 1 for the first connect, which has already been logged.
  std::size_t connects = 1;
  for (const Outage& outage : kOutages) {
    SCOPED_TRACE(outage.kind);
    // Read anew for each outage, since a reconnect gives the session another number.
    const std::int16_t number = cnc_->Sessions()[0].message;
    ASSERT_TRUE(cnc_->Notify(number, outage.kind, 0));
    EXPECT_TRUE(RunUntil([&] { return Logged(outage.logged) == 1; }));
    if (outage.reconnects) ++connects;
    EXPECT_TRUE(RunUntil([&] { return Logged(started) == connects; }));
    ASSERT_EQ(cnc_->Sessions().size(), 1u);
    // The number changes exactly when a reconnect is expected; after a power up the same session
    // goes on.
    EXPECT_EQ(cnc_->Sessions()[0].message != number, outage.reconnects);
    // One handle shows that the old session's handle was freed and not left open by the reconnect.
    EXPECT_EQ(cnc_->Handles().size(), 1u);
    // A message for the number of the session that was disconnected is dropped.
    if (outage.reconnects) {
      // The window of the first session is still used on purpose: it belongs to the channel and
      // outlives the reconnects.
      EXPECT_EQ(SendMessageW(static_cast<HWND>(session.window), own, 0, number), 17);
    }
  }
  // The reconnected session's messages reach the tags.
  ASSERT_TRUE(cnc_->SendMessage(cnc_->Sessions()[0].message,
                                {std::vector<std::uint8_t>(100, 9), std::vector<std::uint8_t>(100)}));
  ASSERT_TRUE(Good(tag));
  EXPECT_EQ(LastGood(tag), 9);
}

TEST_F(FocasDriverTest, EachChannelsWindowTakesOnlyTheMessageOfItsOwnSlot) {
  ASSERT_TRUE(messageServer_.Run());
  cnc_->AddCnc(kCnc, 8193, Model::Series16i);
  Start({kExtendedWrapperFile});
  std::vector<FakeTag*> tags;
  // Slots follow the order in which the channels are added, so each of the eight is started, but
  // only 3 and 7 get a slave device. The gap keeps the slot different from the count of slave
  // channels.
  for (int slot = 0; slot < 8; ++slot) {
    const std::u16string name = u"Channel" + std::u16string(1, static_cast<char16_t>(u'0' + slot));
    FakeChannel& channel = Channel(name.c_str());
    if (slot == 3 || slot == 7) {
      tags.push_back(&Tag(SlaveOn(channel), u"R5", DATATYPE_BYTE, 0));
    } else {
      host_->StartChannel(channel);
    }
  }
  ASSERT_TRUE(RunUntil([&] { return cnc_->Sessions().size() == 2; }));
  std::vector<sim::cnc::UnsolicitedSession> sessions = cnc_->Sessions();
  // Sorted by slot so that sessions and tags have the same order: index 0 is slot 3 and index 1 is
  // slot 7.
  std::sort(sessions.begin(), sessions.end(), [](const auto& a, const auto& b) { return a.slot < b.slot; });
  ASSERT_EQ(sessions[0].slot, 3);
  ASSERT_EQ(sessions[1].slot, 7);
  for (std::size_t i = 0; i < sessions.size(); ++i) {
    const auto window = static_cast<HWND>(sessions[i].window);
    const UINT own = 0x8000u + static_cast<UINT>(sessions[i].slot);
    // With two sessions, 1 - i is the other one.
    const UINT other = 0x8000u + static_cast<UINT>(sessions[1 - i].slot);
    // A number no session owns: its own slot's message answers 17; any other is not its.
    EXPECT_EQ(SendMessageW(window, own, 0, 999), 17) << i;
    // The same unknown number under another slot's message gets 0, not 17: the window does not
    // take the message as its own and never looks for the session.
    EXPECT_EQ(SendMessageW(window, other, 0, 999), 0) << i;
    EXPECT_EQ(SendMessageW(window, 0x8064, 0, 999), 0) << i;
    // The library's messages go to each session's own window and so to its own tags.
    ASSERT_TRUE(cnc_->SendMessage(
        sessions[i].message,
        {std::vector<std::uint8_t>(100, static_cast<std::uint8_t>(30 + i)), std::vector<std::uint8_t>(100)}));
  }
  for (std::size_t i = 0; i < tags.size(); ++i) {
    ASSERT_TRUE(Good(*tags[i])) << i;
    // 30 for slot 3 and 31 for slot 7, so a message delivered to the wrong window would show.
    EXPECT_EQ(LastGood(*tags[i]), 30 + static_cast<int>(i)) << i;
  }
}

TEST_F(FocasDriverTest, ASlaveDevicesConnectFailureIsLoggedOnceAndSetsItsErrorState) {
  // The detail number chooses the reason in the log text; 3 gives the one about the PMC type
  // expected below.
  cnc_->SetDetailError(3);
  // The registration fails from the next call on, so the handle opens and the failure comes at the
  // later step.
  calls_->SetPlan(CallPlan().From("cnc_wrunsolicprm", calls_->Count("cnc_wrunsolicprm") + 1,
                                  {.kind = CallFaultKind::Result, .result = 5}));
  FakeDevice& slave = StartSlave();
  FakeTag& tag = Tag(slave, u"R5", DATATYPE_BYTE, 0);
  const std::u16string failed =
      u"Failed to connect slave device 'Channel1.Slave'.  Could not set transmission control PMC type.";
  // Waits for three attempts, so the single log line below shows that repeated failures are not
  // logged again.
  ASSERT_TRUE(RunUntil([&] { return Count("cnc_wrunsolicprm") >= 3; }));
  EXPECT_EQ(Logged(failed), 1u);
  EXPECT_TRUE(slave.GetErrorState());
  // The failed attempt frees its handle right after the call the count saw.
  EXPECT_TRUE(WaitUntil([&] { return cnc_->Handles().empty(); }));
  // The driver keeps trying, so clearing the fault is enough for the device to connect.
  calls_->SetPlan({});
  ASSERT_TRUE(RunUntil([&] { return !cnc_->Sessions().empty(); }));
  EXPECT_TRUE(RunUntil([&] { return !slave.GetErrorState(); }));
  ASSERT_TRUE(cnc_->SendMessage(cnc_->Sessions()[0].message,
                                {std::vector<std::uint8_t>(100, 4), std::vector<std::uint8_t>(100)}));
  ASSERT_TRUE(Good(tag));
  // Connecting in the end does not log the old failure a second time.
  EXPECT_EQ(Logged(failed), 1u);
}

TEST_F(FocasDriverTest, ChannelsWithSlaveDevicesStopWithinABoundWhileMessagesArrive) {
  ASSERT_TRUE(messageServer_.Run());
  cnc_->AddCnc(kCnc, 8193, Model::Series16i);
  Start({kExtendedWrapperFile});
  std::atomic<bool> done{false};
  // Floods the open sessions with data and socket error notices from another thread, so channels
  // stop while messages are arriving and reconnects are under way.
  std::thread sender([&] {
    while (!done) {
      for (const sim::cnc::UnsolicitedSession& session : cnc_->Sessions()) {
        cnc_->SendMessage(session.message, {std::vector<std::uint8_t>(100, 1), std::vector<std::uint8_t>(100, 2)});
        cnc_->Notify(session.message, -3, 0);
      }
      std::this_thread::yield();
    }
  });
  auto slowest = std::chrono::steady_clock::duration::zero();
  for (int round = 0; round < 200; ++round) {
    // 200 rounds need 200 names. The first letter runs with the round modulo 26 and the second
    // with the round divided by 26, so round 27 is "ChannelBb".
    const std::u16string name = u"Channel" + std::u16string(1, static_cast<char16_t>(u'A' + round % 26)) +
                                std::u16string(1, static_cast<char16_t>(u'a' + round / 26));
    FakeChannel& channel = Channel(name.c_str());
    FakeDevice& slave = Device(channel, u"Slave", u"10.0.0.1", 1);
    host_->StartChannel(channel);
    ASSERT_TRUE(MakeSlave(slave, {{u"R", 0, 99}, {u"D", 100, 199}}));
    FakeTag& tag = Tag(slave, u"R5", DATATYPE_BYTE, 0);
    // Every third round does not wait for a session, so the stop also meets devices that are still
    // connecting.
    ASSERT_TRUE(RunUntil([&] { return !cnc_->Sessions().empty() || round % 3 == 0; })) << round;
    host_->StopScan(tag);
    const auto before = std::chrono::steady_clock::now();
    host_->StopChannel(channel);
    slowest = std::max(slowest, std::chrono::steady_clock::now() - before);
    // When StopChannel returns the session must already be gone, not just about to go; the sender
    // could otherwise still reach it.
    ASSERT_TRUE(cnc_->Sessions().empty()) << round;
  }
  done = true;
  sender.join();
  // The slowest stop counts, not the average, since a single stop that waits for a lost message
  // would be the failure looked for.
  EXPECT_LT(slowest, std::chrono::seconds(2));
  EXPECT_TRUE(cnc_->Handles().empty());
  EXPECT_EQ(LoggedStart(u"The session thread"), 0u);
}

TEST_F(FocasDriverTest, ASlaveDevicesSessionFollowsItsSettingsAndGoesWithTheDevice) {
  cnc_->AddCnc(kOtherCnc, 8193, Model::Series16i);
  FakeDevice& slave = StartSlave();
  // Put on the same channel as the first device, so the two sessions share a window and have to be
  // told apart by their numbers.
  FakeDevice& other = Device(slave.Channel(), u"Other", u"10.0.0.2", 2);
  ASSERT_TRUE(MakeSlave(other, {{u"R", 0, 99}, {u"D", 100, 199}}));
  FakeTag* tag = &Tag(slave, u"R5", DATATYPE_BYTE, 0);
  FakeTag& otherTag = Tag(other, u"R5", DATATYPE_BYTE, 0);
  ASSERT_TRUE(RunUntil([&] { return cnc_->Sessions().size() == 2; }));
  // Finds the session in two steps, from the address to the open handle and from the handle to the
  // session. Handle 0 stands for "no handle found", and the result is then empty.
  const auto sessionOf = [&](const char* address) {
    std::uint16_t handle = 0;
    for (const sim::cnc::HandleState& open : cnc_->Handles()) {
      if (open.address == address) handle = open.handle;
    }
    for (const sim::cnc::UnsolicitedSession& session : cnc_->Sessions()) {
      if (handle != 0 && session.handle == handle) return std::optional<std::int16_t>(session.message);
    }
    return std::optional<std::int16_t>();
  };
  const std::optional<std::int16_t> otherSession = sessionOf(kOtherCnc);
  ASSERT_TRUE(otherSession.has_value());
  // Taking the tag off ends the device's use, which is needed before its slave settings may
  // change.
  const auto removeTag = [&](FakeTag& used) {
    host_->StopScan(used);
    EXPECT_TRUE(host_->RemoveTag(used));
  };

  // New data areas, set while the device is not in use: the device registers them anew.
  removeTag(*tag);
  ASSERT_TRUE(MakeSlave(slave, {{u"R", 0, 9}}));
  tag = &Tag(slave, u"R6", DATATYPE_BYTE, 0);
  ASSERT_TRUE(RunUntil([&] {
    const auto blocks = cnc_->ParameterBlocks();
    // There were two sessions before the edit as well, so their count alone would prove nothing.
    // The last parameter block sent to the CNC shows whether the new area was registered.
    return cnc_->Sessions().size() == 2 && blocks.back()[28] == 1 && blocks.back()[38] == 10;
  }));
  const std::optional<std::int16_t> edited = sessionOf(kCnc);
  ASSERT_TRUE(edited.has_value());
  // The message now has the new layout, one area of ten bytes for R0 to R9.
  ASSERT_TRUE(cnc_->SendMessage(*edited, {std::vector<std::uint8_t>(10, 6)}));
  ASSERT_TRUE(Good(*tag));
  EXPECT_EQ(LastGood(*tag), 6);

  // The device deleted (with its settings object, as the server deletes it): its session
  // stops and frees its handle; the other device's stays.
  removeTag(*tag);
  CCustomProp* settings = slave.CustomProp();
  // The device lets go of the settings object before it is deleted, so that it does not point to
  // freed memory while the driver is still running.
  slave.SetCustomProp(nullptr);
  delete settings;
  ASSERT_TRUE(RunUntil([&] { return cnc_->Sessions().size() == 1 && cnc_->Handles().size() == 1; }));
  // An unchanged number shows that the other device was left alone and not reconnected along the
  // way.
  EXPECT_EQ(sessionOf(kOtherCnc), otherSession);
  ASSERT_TRUE(cnc_->SendMessage(*otherSession, {std::vector<std::uint8_t>(100, 8), std::vector<std::uint8_t>(100)}));
  ASSERT_TRUE(Good(otherTag));
  EXPECT_EQ(LastGood(otherTag), 8);
}

constexpr const char16_t* kNotRunning =
    u"Unsolicited message server does not seem to be running.  Attempting to launch.";
constexpr const char16_t* kLaunchFailed = u"Attempt to launch unsolicited message server failed.";
constexpr const char16_t* kLaunched = u"Launched unsolicited message server.";

TEST_F(FocasDriverTest, TheMonitorLaunchesTheMessageServerOnceItIsFoundNotRunningAndSaysSoOncePerOutage) {
  FakeDevice& slave = StartSlave(false);
  Tag(slave, u"R5", DATATYPE_BYTE, 0);
  const std::u16string started = u"Started unsolicited message service for device 'Channel1.Slave'.";
  // The session registers although the message server is not running, so a started session does
  // not prove that messages can arrive.
  ASSERT_TRUE(RunUntil([&] { return Logged(started) == 1; }));
  // Two rounds, because the messages must come once per outage and not just once in the life of
  // the driver.
  for (const std::size_t outage : {1u, 2u}) {
    SCOPED_TRACE(outage);
    ASSERT_TRUE(RunUntil([&] { return Logged(kLaunched) == outage; }));
    EXPECT_EQ(Logged(kNotRunning), outage);
    EXPECT_EQ(messageServer_.Starts().size(), outage);
    EXPECT_TRUE(messageServer_.Running());
    // The channel's sessions register again with the program that now runs.
    EXPECT_TRUE(RunUntil([&] { return Logged(started) == 1 + outage; }));
    // While it runs nothing more is said or started.
    for (int step = 0; step < 150; ++step) host_->Tick().Advance(100), std::this_thread::sleep_for(1ms);
    // The 150 steps above move the clock 15 seconds on while the server runs; neither the log nor
    // the starts may grow in that time.
    EXPECT_EQ(Logged(kNotRunning), outage);
    EXPECT_EQ(messageServer_.Starts().size(), outage);
    // Ending the program is the outage that the next round finds.
    messageServer_.EndAll();
  }
  EXPECT_EQ(Logged(kLaunchFailed), 0u);
}

TEST_F(FocasDriverTest, ALaunchStartsTheMessageServerAtMostFiveTimesAndSaysOnceThatItFailed) {
  struct Case {
    const WCHAR* channel;
    bool present;
    bool notice;  // a shutdown notice asks for the launch, else the monitor's own look
    std::size_t startsPerLaunch;
    std::size_t notRunning;  // 2574 and 2575 are said once between them: the first one
    std::size_t failed;
  };
  // Each case on a channel of its own: the monitor goes with the last channel and comes anew.
  const Case kCases[] = {
      {u"AbsentWatched", false, false, 0, 1, 0},
      {u"EndingWatched", true, false, 5, 1, 0},
      {u"AbsentNoticed", false, true, 0, 0, 1},
      {u"EndingNoticed", true, true, 5, 0, 1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.channel, c.channel + std::char_traits<char16_t>::length(c.channel)));
    messageServer_.SetPresent(c.present);
    messageServer_.FailStarts(true);
    const std::size_t starts = messageServer_.Starts().size();
    // In the first case there is no host yet, so there is no log to count in.
    const std::size_t notRunning = host_ ? Logged(kNotRunning) : 0;
    const std::size_t failed = host_ ? Logged(kLaunchFailed) : 0;
    FakeDevice& slave = StartSlave(false, c.channel);
    FakeTag& tag = Tag(slave, u"R5", DATATYPE_BYTE, 0);
    ASSERT_TRUE(RunUntil([&] { return !cnc_->Sessions().empty(); }));
    const sim::cnc::UnsolicitedSession session = cnc_->Sessions()[0];
    if (c.notice) {
      // Kind -2 is the shutdown notice, sent to the channel's window just as the library would
      // send it.
      SendMessageW(static_cast<HWND>(session.window), 0x8000u + static_cast<UINT>(session.slot),
                   static_cast<WPARAM>(-2), 0);
    }
    // Two more registrations of the session: the monitor has looked twice, so one launch at
    // least has ended, and a second one follows.
    const std::size_t registered = Count("cnc_wrunsolicprm");
    ASSERT_TRUE(RunUntil([&] { return Count("cnc_wrunsolicprm") >= registered + 2; }));
    // Two launches of five starts are ten. For an absent program the bound is 0 and this passes at
    // once.
    ASSERT_TRUE(RunUntil([&] { return messageServer_.Starts().size() - starts >= 2 * c.startsPerLaunch; }));
    // A remainder would mean that a launch had stopped early or had tried more than five times.
    EXPECT_EQ((messageServer_.Starts().size() - starts) % 5, 0u);
    EXPECT_EQ(Logged(kNotRunning) - notRunning, c.notRunning) << DumpLog();
    EXPECT_EQ(Logged(kLaunchFailed) - failed, c.failed) << DumpLog();
    EXPECT_EQ(Logged(kLaunched), 0u);
    host_->StopScan(tag);
    // Stopping the only channel ends the monitor, and with it the memory of what has been said, so
    // the next case starts afresh.
    host_->StopChannel(slave.Channel());
  }
}

TEST_F(FocasDriverTest, AShutdownNoticeDuringAPendingLaunchStartsNoSecondOne) {
  FakeDevice& slave = StartSlave(false);
  Tag(slave, u"R5", DATATYPE_BYTE, 0);
  ASSERT_TRUE(RunUntil([&] { return !cnc_->Sessions().empty(); }));
  const sim::cnc::UnsolicitedSession session = cnc_->Sessions()[0];
  const UINT own = 0x8000u + static_cast<UINT>(session.slot);
  // Both notices reach the window while the first one's launch waits for its pause.
  for (int notice = 0; notice < 2; ++notice)
    EXPECT_EQ(SendMessageW(static_cast<HWND>(session.window), own, static_cast<WPARAM>(-2), 0), 0);
  ASSERT_TRUE(RunUntil([&] { return Logged(kLaunched) == 1; }));
  // Another 10 seconds of the driver's clock, in which a second launch would show itself.
  for (int step = 0; step < 100; ++step) host_->Tick().Advance(100), std::this_thread::sleep_for(1ms);
  EXPECT_EQ(messageServer_.Starts().size(), 1u);
  EXPECT_EQ(Logged(u"Received unsolicited message server shutdown notification."), 2u);
  // The notices already told of the outage, so the line about a server that is not running must
  // not follow.
  EXPECT_EQ(Logged(kNotRunning), 0u);
}

TEST_F(FocasDriverTest, DeletingOneOfTwoChannelsLeavesTheMonitorWatchingForTheOther) {
  FakeDevice& first = StartSlave(false, u"First");
  // Joins the host that the first call started, so both channels share one driver and one monitor.
  FakeDevice& second = StartSlave(false, u"Second");
  FakeTag& firstTag = Tag(first, u"R5", DATATYPE_BYTE, 0);
  Tag(second, u"R5", DATATYPE_BYTE, 0);
  ASSERT_TRUE(RunUntil([&] { return cnc_->Sessions().size() == 2; }));
  host_->StopScan(firstTag);
  host_->StopChannel(first.Channel());
  // Stopping the first channel must take its own session with it and no other.
  ASSERT_EQ(cnc_->Sessions().size(), 1u);
  const std::int16_t number = cnc_->Sessions()[0].message;
  // The launch can only come from the monitor, since no notice is sent here; it must have survived
  // the end of the first channel.
  ASSERT_TRUE(RunUntil([&] { return Logged(kLaunched) == 1; }));
  EXPECT_EQ(Logged(kNotRunning), 1u);
  // The notice reached the remaining channel, whose session registered again.
  ASSERT_TRUE(RunUntil([&] { return cnc_->Sessions().size() == 1 && cnc_->Sessions()[0].message != number; }));
  // Once for the first connect and once for the registration after the launch.
  EXPECT_EQ(Logged(u"Started unsolicited message service for device 'Second.Slave'."), 2u);
}

}  // namespace
}  // namespace nx::focas_tcp::test
