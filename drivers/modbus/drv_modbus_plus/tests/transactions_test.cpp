// The driver's requests through the test host, the adapter stand-ins of both kinds and the
// Modbus TCP servers behind their routing paths: every data type read from pymodbus's server
// and written to libmodbus's; a holding register bit written by reading the register first; a
// block answered with the wrong byte count; a silent node that puts the device in error; a
// write answered with an exception under RetryWrites; the data slave device's tags over the
// adapter's images; global data refused by the netlib kind.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <string>

#include "drivers/modbus/common/mbplus/channel_settings.h"
#include "drivers/modbus/common/mbplus/tests/stand_in_folder.h"
#include "drivers/modbus/tests/sim/mbplus/adapters.h"
#include "drivers/modbus/tests/sim/mbplus/master_network.h"
#include "drivers/modbus/tests/sim/mbplus/slave_network.h"
#include "drivers/test_host/driver_host.h"
#include "drivers/test_host/fake_channel.h"
#include "drivers/test_host/fake_device.h"
#include "drivers/test_host/fake_tag.h"
#include "drivers/test_host/test_registry.h"
#include "tests/peers/libmodbus_tcp_server.h"
#include "tests/peers/pymodbus_server.h"

// libmodbus's header defines TRUE and FALSE; it comes after the project's.
#include <modbus/modbus.h>

namespace nx::modbus_plus {
namespace {

using nx::mbplus::test::Libraries;
using nx::mbplus::test::StandInFolder;
using enum nx::mbplus::test::Present;
using nx::driver_test::DriverHost;
using nx::driver_test::FakeChannel;
using nx::driver_test::FakeDevice;
using nx::driver_test::FakeTag;
using nx::driver_test::TagReport;
using namespace std::chrono_literals;

constexpr std::array<unsigned char, 5> kNode{1, 0, 0, 0, 0};

class TransactionsTest : public ::testing::TestWithParam<Libraries> {
 protected:
  void SetUp() override { StartDriver(); }
  void TearDown() override {
    if (m_route != nullptr) m_route(kNode.data(), 0);
    if (m_faults != nullptr) m_faults(nullptr);
    // The host and its records go before the tags.
    m_host.reset();
    m_tags.clear();
    if (m_library != nullptr) FreeLibrary(m_library);
  }

  void StartDriver() {
    m_folder = std::make_unique<StandInFolder>(GetParam());
    const std::filesystem::path module(NX_MODBUS_PLUS_MODULE);
    m_folder->Link(module.parent_path(), module.filename().string());
    const char* file = Hilscher() ? "peerhilx.edl" : (Mailbox() ? "peermbxx.edl" : "peernetx.edl");
    m_library = LoadLibrary(m_folder->Folder().Wide(file).c_str());
    ASSERT_NE(m_library, nullptr);
    MbplusMasterControls controls;
    ASSERT_TRUE(controls.Bind(m_library, GetProcAddress));
    m_route = controls.route;
    m_faults = controls.faults;
    m_commands = controls.commands;
    m_faults(nullptr);
    m_host = std::make_unique<DriverHost>(m_folder->Folder().Wide(module.filename().string()).c_str());
    ASSERT_TRUE(m_host->Start());
    m_channel = &m_host->AddChannel(u"Channel1");
    static_cast<nx::mbplus::CMbpChannelSettings*>(m_channel->CustomProp())->SetAdapterNumber(0);
    m_host->StartChannel(*m_channel);
    m_device = &m_channel->AddDevice(u"Node", u"Modbus", 1);
    m_device->SetStringId(u"DM.1.0.0.0.0");
    m_device->driverNum = 1;
    m_device->requestTimeoutMs = 500;
  }

  bool Hilscher() const { return GetParam().hil == Whole; }
  bool Mailbox() const { return !Hilscher() && GetParam().mbx == Whole; }
  bool Netlib() const { return !Hilscher() && !Mailbox(); }

  FakeTag& Tag(const WCHAR* address, DATATYPE type, FakeDevice* device = nullptr, DWORD scanRateMs = 50) {
    m_tags.push_back(
        std::make_unique<FakeTag>(device != nullptr ? *device : *m_device, address, address, type, scanRateMs));
    FakeTag& tag = *m_tags.back();
    // Inputs and input registers are read only.
    if (address[0] == u'1' || address[0] == u'3') tag.readWrite = 0;
    EXPECT_TRUE(m_host->AddTag(tag)) << std::u16string(address).size();
    return tag;
  }
  FakeTag& Scan(const WCHAR* address, DATATYPE type, FakeDevice* device = nullptr, DWORD scanRateMs = 50) {
    FakeTag& tag = Tag(address, type, device, scanRateMs);
    m_host->StartScan(tag);
    return tag;
  }

  // Runs the driver on 10 ms ticks until `done`, for at most `limit`.
  bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 5s) {
    for (auto waited = 0ms; waited < limit; waited += 10ms) {
      if (done()) return true;
      std::this_thread::sleep_for(5ms);
      m_host->Tick().Advance(10);
    }
    return done();
  }
  bool Reports(FakeTag& tag, const std::function<bool(const TagReport&)>& match) {
    return RunUntil([&] { return tag.reports.WaitFor(match, 1ms); });
  }
  bool Written(FakeTag& tag, bool success) {
    return RunUntil([&] { return tag.writes.WaitFor([&](const auto& w) { return (w.result != 0) == success; }, 1ms); });
  }
  bool Logged(std::u16string_view text) const {
    return m_host->Log().CountIf([&](const auto& line) { return line.text.find(text) != std::u16string::npos; }) > 0;
  }
  bool Write(FakeTag& tag, const VARIANT& value) { return m_host->WriteValue(tag, value, 7); }

  std::unique_ptr<StandInFolder> m_folder;
  HMODULE m_library = nullptr;
  MbplusStandInRouteFunction m_route = nullptr;
  MbplusStandInFaultsFunction m_faults = nullptr;
  MbplusStandInMasterCommandsFunction m_commands = nullptr;
  std::unique_ptr<DriverHost> m_host;
  FakeChannel* m_channel = nullptr;
  FakeDevice* m_device = nullptr;
  std::vector<std::unique_ptr<FakeTag>> m_tags;
};

VARIANT Number(VARTYPE type, double value) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_R8;
  v.dblVal = value;
  VARIANT converted;
  VariantInit(&converted);
  VariantChangeType(&converted, &v, 0, type);
  return converted;
}

TEST_P(TransactionsTest, EveryDataTypeReadsFromPymodbus) {
  nx::modbus::test::PymodbusServer server(NX_PYMODBUS_SERVER_SCRIPT, nx::net::Protocol::Tcp);
  ASSERT_TRUE(server.Started());
  m_route(kNode.data(), server.Port());
  // Holding registers 100 + i, input registers 1000 + i, coils on at even numbers, inputs on at
  // odd ones; the device's addresses are zero based and its first word low.
  // The Hilscher card's devices address from 1: each address names the next register or coil.
  struct Case {
    const char16_t* address;
    DATATYPE type;
    double zeroBased;
    double oneBased;
  };
  const double nan = std::nan("");
  const Case cases[] = {
      {u"400001", DATATYPE_WORD, 100, 101},
      {u"400002", DATATYPE_SHORT, 101, 102},
      {u"400003", DATATYPE_LONG, 102 + 103 * 65536.0, 103 + 104 * 65536.0},
      {u"400005", DATATYPE_DWORD, 104 + 105 * 65536.0, 105 + 106 * 65536.0},
      {u"300001", DATATYPE_WORD, 1000, 1001},
      {u"000001", DATATYPE_BOOLEAN, 1, 0},
      {u"000002", DATATYPE_BOOLEAN, 0, 1},
      {u"100002", DATATYPE_BOOLEAN, 1, 0},
      {u"400001.2", DATATYPE_BOOLEAN, 1, 1},
      {u"400001.1", DATATYPE_BOOLEAN, 0, 0},
      {u"400021", DATATYPE_BCD, 78, 79},
      {u"400001", DATATYPE_FLOAT, nan, nan},
  };
  for (const Case& c : cases) {
    FakeTag& tag = Scan(c.address, c.type);
    const double value = Hilscher() ? c.oneBased : c.zeroBased;
    EXPECT_TRUE(Reports(tag,
                        [&](const TagReport& r) {
                          if (c.type == DATATYPE_BOOLEAN) return r.good && (r.number != 0) == (value != 0);
                          return r.good && (std::isnan(value) || r.number == value);
                        }))
        << std::u16string(c.address).size() << " " << c.type;
  }
  // An array of three registers.
  FakeTag& array = Scan(u"400011 [3]", static_cast<DATATYPE>(DATATYPE_WORD + 20));
  EXPECT_TRUE(Reports(array, [](const TagReport& r) { return r.good; }));
}

TEST_P(TransactionsTest, WriteOnlyTagsAreNeverReadAndTakeTheValuesTheyWrite) {
  const int shift = Hilscher() ? 1 : 0;
  nx::modbus::test::LibmodbusTcpServer server("127.0.0.1", 0, [](modbus_mapping_t&) {});
  ASSERT_TRUE(server.Listening());
  m_route(kNode.data(), server.Port());
  // More write-only tags, on their own and in blocks, than one Dispatch answers without the
  // device: every one of them is answered, and none is read.
  std::vector<FakeTag*> tags;
  for (int i = 0; i < 120; ++i) {
    const std::string number = std::to_string(400001 + i);
    const std::u16string address = u"W" + std::u16string(number.begin(), number.end());
    m_tags.push_back(std::make_unique<FakeTag>(*m_device, address.c_str(), address.c_str(), DATATYPE_WORD, 50));
    ASSERT_TRUE(m_host->AddTag(*m_tags.back()));
    m_host->StartScan(*m_tags.back());
    tags.push_back(m_tags.back().get());
  }
  EXPECT_TRUE(RunUntil(
      [&] { return std::all_of(tags.begin(), tags.end(), [](FakeTag* tag) { return tag->reports.Count() > 0; }); },
      30s));
  EXPECT_EQ(m_commands(), 0) << "no read goes to the device";
  // A write goes, and the tag takes its value.
  ASSERT_TRUE(Write(*tags[2], Number(VT_UI2, 0x5A5A)));
  ASSERT_TRUE(Written(*tags[2], true));
  EXPECT_EQ(server.Map()->tab_registers[2 + shift], 0x5A5A);
  EXPECT_TRUE(Reports(*tags[2], [](const TagReport& r) { return r.good && r.number == 0x5A5A; }));
}

TEST_P(TransactionsTest, WritesReachLibmodbusInTheirForms) {
  // The Hilscher card's devices address from 1.
  const int shift = Hilscher() ? 1 : 0;
  nx::modbus::test::LibmodbusTcpServer server("127.0.0.1", 0,
                                              [&](modbus_mapping_t& map) { map.tab_registers[30 + shift] = 0x0001; });
  ASSERT_TRUE(server.Listening());
  m_route(kNode.data(), server.Port());
  modbus_mapping_t& map = *server.Map();

  FakeTag& word = Tag(u"400011", DATATYPE_WORD);
  ASSERT_TRUE(Write(word, Number(VT_UI2, 0x1234)));
  ASSERT_TRUE(Written(word, true));
  EXPECT_EQ(map.tab_registers[10 + shift], 0x1234);

  FakeTag& number = Tag(u"400021", DATATYPE_LONG);
  ASSERT_TRUE(Write(number, Number(VT_I4, 0x00050006)));
  ASSERT_TRUE(Written(number, true));
  EXPECT_EQ(map.tab_registers[20 + shift], 6) << "first word low";
  EXPECT_EQ(map.tab_registers[21 + shift], 5);

  FakeTag& coil = Tag(u"000005", DATATYPE_BOOLEAN);
  ASSERT_TRUE(Write(coil, Number(VT_BOOL, 1)));
  ASSERT_TRUE(Written(coil, true));
  EXPECT_EQ(map.tab_bits[4 + shift], 1);

  // A bit of a holding register: the register is read, then written back with the bit set.
  const int before = m_commands();
  FakeTag& bit = Tag(u"400031.3", DATATYPE_BOOLEAN);
  ASSERT_TRUE(Write(bit, Number(VT_BOOL, 1)));
  ASSERT_TRUE(Written(bit, true));
  EXPECT_EQ(map.tab_registers[30 + shift], 0x0009);
  EXPECT_EQ(m_commands() - before, 2);
}

// Arrays whose elements take two or four registers: as many elements as the address names
// are written (first word low) and read, not one per register.
TEST_P(TransactionsTest, LongFloatAndDoubleArraysWriteAndReadTheirElements) {
  const int shift = Hilscher() ? 1 : 0;
  nx::modbus::test::LibmodbusTcpServer server("127.0.0.1", 0, [](modbus_mapping_t&) {});
  ASSERT_TRUE(server.Listening());
  m_route(kNode.data(), server.Port());
  modbus_mapping_t& map = *server.Map();
  const auto arrayOf = [](VARTYPE type, std::initializer_list<double> values) {
    VARIANT numbers{};
    numbers.vt = static_cast<VARTYPE>(VT_ARRAY | type);
    numbers.parray = SafeArrayCreateVector(type, 0, static_cast<ULONG>(values.size()));
    LONG i = 0;
    for (const double value : values) {
      VARIANT element = Number(type, value);
      SafeArrayPutElement(numbers.parray, &i, &element.bVal);
      ++i;
    }
    return numbers;
  };
  struct Case {
    const char16_t* address;
    DATATYPE type;
    VARTYPE element;
    std::initializer_list<double> values;
    std::vector<std::uint16_t> registers;  // from the address on
  };
  const Case cases[] = {
      {u"400001 [2]", DATATYPE_LONG_ARRAY, VT_I4, {0x00020001, 3}, {1, 2, 3, 0}},
      {u"400011 [2]", DATATYPE_FLOAT_ARRAY, VT_R4, {1.5, -2}, {0x0000, 0x3FC0, 0x0000, 0xC000}},
      {u"400021 [2]", DATATYPE_DOUBLE_ARRAY, VT_R8, {0.5, -2.25}, {0, 0, 0, 0x3FE0, 0, 0, 0, 0xC002}},
  };
  for (const Case& c : cases) {
    FakeTag& tag = Scan(c.address, c.type);
    VARIANT values = arrayOf(c.element, c.values);
    ASSERT_TRUE(Write(tag, values)) << std::u16string(c.address).size();
    VariantClear(&values);
    EXPECT_TRUE(Written(tag, true)) << c.type;
    const int first = std::stoi(std::string(c.address + 1, c.address + 6)) - 1 + shift;
    for (std::size_t i = 0; i < c.registers.size(); ++i) {
      EXPECT_EQ(map.tab_registers[static_cast<std::size_t>(first) + i], c.registers[i]) << c.type << " " << i;
    }
    EXPECT_TRUE(Reports(tag, [](const TagReport& r) { return r.good; })) << c.type;
  }
}

TEST_P(TransactionsTest, ABlockWithTheWrongByteCountFailsWithoutADeviceError) {
  nx::modbus::test::LibmodbusTcpServer server("127.0.0.1", 0, [](modbus_mapping_t&) {});
  m_route(kNode.data(), server.Port());
  // The reply's byte count 20 becomes 18.
  const nx::sim::FaultPlan plan =
      nx::sim::FaultPlan().From(1, {.kind = nx::sim::FaultKind::Garble, .at = 1, .value = 20 ^ 18});
  m_faults(&plan);
  FakeTag& array = Scan(u"400001 [10]", static_cast<DATATYPE>(DATATYPE_WORD + 20));
  ASSERT_TRUE(RunUntil([&] { return Logged(u"Received block length of 18 does not match expected length of 20"); }));
  EXPECT_FALSE(array.reports.WaitFor([](const TagReport& r) { return r.good; }, 1ms));
  EXPECT_FALSE(m_device->errorStates.WaitFor([](bool error) { return error; }, 1ms));
}

TEST_P(TransactionsTest, ASilentNodeWithThreeAttemptsGetsThreeCommandsAndTheDeviceIsInError) {
  m_device->attempts = 3;
  m_device->requestTimeoutMs = 100;
  // One read in the test's time.
  FakeTag& tag = Scan(u"400001", DATATYPE_WORD, nullptr, 60000);
  ASSERT_TRUE(RunUntil([&] { return m_device->errorStates.WaitFor([](bool error) { return error; }, 1ms); }));
  EXPECT_EQ(m_commands(), 3);
  EXPECT_FALSE(tag.reports.WaitFor([](const TagReport& r) { return r.good; }, 1ms));
}

// Exception 6 to a write: under RetryWrites it goes again while the device's attempts last and
// then fails with the exception logged; without the option it fails at the first answer.
TEST_P(TransactionsTest, AWriteAnsweredWithExceptionSixGoesAsOftenAsRetryWritesAndTheAttemptsSay) {
  for (const bool retryWrites : {true, false}) {
    // The option is read at start: the driver starts again with it.
    m_host.reset();
    m_tags.clear();
    FreeLibrary(m_library);
    nx::driver_test::TestRegistry registry;
    registry.SetDriverDword(u"Modbus Plus", u"RetryWrites", retryWrites ? 1 : 0);
    StartDriver();
    nx::modbus::test::LibmodbusTcpServer server("127.0.0.1", 0, [](modbus_mapping_t&) {});
    m_route(kNode.data(), server.Port());
    const nx::sim::FaultPlan plan = nx::sim::FaultPlan().From(1, {.kind = nx::sim::FaultKind::OwnFault, .value = 6});
    m_faults(&plan);
    m_device->attempts = 3;
    FakeTag& word = Tag(u"400011", DATATYPE_WORD);
    ASSERT_TRUE(Write(word, Number(VT_UI2, 7)));
    ASSERT_TRUE(Written(word, false));
    EXPECT_EQ(m_commands(), retryWrites ? 3 : 1);
    EXPECT_TRUE(
        Logged(u"Unable to write to address '400011' on device 'Channel1.Node.', device responded with "
               u"exception '6'."));
    m_host.reset();
    m_tags.clear();
  }
}

TEST_P(TransactionsTest, DataSlaveTagsReadAndWriteTheAdaptersImages) {
  if (Hilscher()) GTEST_SKIP() << "the Hilscher card has no slave paths";
  FakeDevice& slave = m_channel->AddDevice(u"Slave", u"Modbus", 2);
  slave.SetStringId(u"DS.1.0.0.0.0");
  slave.driverNum = 2;
  FakeTag& word = Tag(u"400005", DATATYPE_WORD, &slave);
  ASSERT_TRUE(Write(word, Number(VT_UI2, 0x4321)));
  ASSERT_TRUE(Written(word, true));
  // The network reads what the tag wrote.
  auto send =
      reinterpret_cast<MbplusStandInSlaveCommandFunction>(GetProcAddress(m_library, "MbplusStandInSlaveCommand"));
  ASSERT_NE(send, nullptr);
  // The slave path pauses on the tick between commands: the test's ticks run meanwhile.
  std::array<unsigned char, 16> reply{};
  const auto command = [&](std::array<unsigned char, 5> pdu) {
    auto sent = std::async(std::launch::async, [&, pdu] { return send(0, 1, pdu.data(), 5, reply.data(), 16, 3000); });
    RunUntil([&] { return sent.wait_for(0ms) == std::future_status::ready; });
    return sent.get();
  };
  ASSERT_EQ(command({3, 0, 4, 0, 1}), 4);
  EXPECT_EQ(reply[2], 0x43);
  EXPECT_EQ(reply[3], 0x21);
  // And the tag reads what the network wrote.
  ASSERT_EQ(command({6, 0, 5, 0x0A, 0x0B}), 5);
  FakeTag& next = Scan(u"400006", DATATYPE_WORD, &slave);
  EXPECT_TRUE(Reports(next, [](const TagReport& r) { return r.good && r.number == 0x0A0B; }));
  EXPECT_EQ(m_commands(), 0) << "no master command";
}

TEST_P(TransactionsTest, GlobalDataNeedsTheMailboxLibrary) {
  if (Hilscher()) GTEST_SKIP() << "every node of the card counts as publishing";
  FakeTag& tag = Scan(u"G00001", DATATYPE_WORD);
  if (Mailbox()) {
    // Node 1 publishes nothing here.
    EXPECT_TRUE(RunUntil([&] { return Logged(u"Global data not available from device 'Channel1.Node'"); }));
  } else {
    EXPECT_TRUE(RunUntil([&] {
      return Logged(u"Warning: Global Data Disabled, access requires Modicon's 4.0 low level system drivers.");
    }));
  }
  EXPECT_FALSE(tag.reports.WaitFor([](const TagReport& r) { return r.good; }, 1ms));
}

TEST_P(TransactionsTest, ATioStringAnsweredWithExceptionTwoShrinksByARegisterEachTime) {
  // libmodbus's map ends below the TIO Module's string registers: every read gets exception 2.
  nx::modbus::test::LibmodbusTcpServer server("127.0.0.1", 0, [](modbus_mapping_t&) {});
  m_route(kNode.data(), server.Port());
  FakeDevice& tio = m_channel->AddDevice(u"Tio", u"TIO Module", 3);
  tio.SetStringId(u"DM.1.0.0.0.0");
  tio.driverNum = 3;
  m_channel->recordFrames = true;
  // The TIO Module's string is read only.
  m_tags.push_back(std::make_unique<FakeTag>(tio, u"Text", u"464513", DATATYPE_STRING, 50));
  m_tags.back()->readWrite = 0;
  ASSERT_TRUE(m_host->AddTag(*m_tags.back()));
  m_host->StartScan(*m_tags.back());
  // The references shown: 464513 to 464545, one higher where the device addresses from 0.
  const std::u16string shown = Hilscher() ? u"[464513 to 464545]" : u"[464514 to 464546]";
  ASSERT_TRUE(RunUntil([&] { return Logged(u"Bad address in block " + shown + u" on device 'Channel1.Tio.'"); }));
  // Each request asks for one register less than the one before, down to one.
  std::vector<int> counts;
  // (The netlib kind's frames keep their leading byte.)
  const std::size_t at = Netlib() ? 1 : 0;
  for (const std::string& frame : m_channel->txFrames.Events()) {
    if (frame.size() >= at + 5 && static_cast<unsigned char>(frame[at]) == 3) {
      counts.push_back(static_cast<unsigned char>(frame[at + 3]) << 8 | static_cast<unsigned char>(frame[at + 4]));
    }
  }
  ASSERT_GE(counts.size(), 2u);
  for (std::size_t i = 1; i < counts.size() && counts[i] != counts[0]; ++i) EXPECT_EQ(counts[i], counts[i - 1] - 1);
  EXPECT_TRUE(std::find(counts.begin(), counts.end(), 1) != counts.end());
}

TEST_P(TransactionsTest, GlobalDataOfAPublishingNodeReads) {
  if (Netlib()) GTEST_SKIP() << "the netlib library has no global data";
  auto publish =
      reinterpret_cast<MbplusStandInGlobalDataFunction>(GetProcAddress(m_library, "MbplusStandInGlobalData"));
  ASSERT_NE(publish, nullptr);
  // Words in host order: word 0 = 0x0102, word 1 = 0x0304.
  const std::array<unsigned char, 64> words{0x02, 0x01, 0x04, 0x03};
  publish(1, words.data(), static_cast<int>(words.size()));
  FakeTag& tag = Scan(u"G00002", DATATYPE_WORD);
  EXPECT_TRUE(Reports(tag, [](const TagReport& r) { return r.good && r.number == 0x0304; }));
  if (Hilscher()) {
    // Node 1 is the card's own (board 0): a write goes to the card and reads back.
    FakeTag& own = Tag(u"G00003", DATATYPE_WORD);
    ASSERT_TRUE(Write(own, Number(VT_UI2, 0x0A0B)));
    ASSERT_TRUE(Written(own, true));
    FakeTag& back = Scan(u"G00003", DATATYPE_WORD);
    EXPECT_TRUE(Reports(back, [](const TagReport& r) { return r.good && r.number == 0x0A0B; }));
  }
  publish(1, nullptr, 0);
}

// A block whose adapter never opens is never read: its member, handed out on its own, has no
// value to report, least of all a good 0.
TEST_P(TransactionsTest, ABlockMemberOfAnAdapterThatDoesNotOpenHasNoGoodValue) {
  if (Netlib()) GTEST_SKIP() << "the netlib library opens paths, not adapters";
  auto adapters = reinterpret_cast<MbplusStandInAdaptersFunction>(GetProcAddress(m_library, "MbplusStandInAdapters"));
  ASSERT_NE(adapters, nullptr);
  const unsigned had = adapters(0);
  FakeTag& tag = Scan(u"400001", DATATYPE_WORD);
  EXPECT_TRUE(RunUntil([&] { return tag.reports.WaitFor([](const TagReport&) { return true; }, 1ms); }));
  RunUntil([] { return false; }, 300ms);
  EXPECT_FALSE(tag.reports.WaitFor([](const TagReport& r) { return r.good; }, 1ms));
  adapters(had);
}

INSTANTIATE_TEST_SUITE_P(Kinds, TransactionsTest,
                         ::testing::Values(Libraries{.mbx = Whole}, Libraries{.net = Whole},
                                           Libraries{.hil = Whole, .boards = 0b0001}),
                         [](const auto& info) {
                           return info.param.hil == Whole ? "Hilscher"
                                                          : (info.param.mbx == Whole ? "Mailbox" : "Netlib");
                         });

}  // namespace
}  // namespace nx::modbus_plus
