// The OPC DA client driver against the server's own OPC DA server: the application object in
// the test's process serves the default project's memory tags, registered a second time under
// a test ProgID whose program lies outside the program folder (so that the driver's refusal of
// its own server lets it through), and the driver runs in the driver test host beside it. What
// the driver asked of the server is read from the server's own OPC diagnostics capture.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "common/values/datatype.h"
#include "drivers/kit/settings/tests/settings_files.h"
#include "drivers/test_host/driver_host.h"
#include "drivers/test_host/tick_pacer.h"
#include "platform/com/class_registry.h"
#include "platform/com/com_object.h"
#include "platform/com/com_ptr.h"
#include "platform/com/connection_points.h"
#include "platform/com/guid.h"
#include "platform/opc/opc_da.h"
#include "platform/registry/registry.h"
#include "platform/resources/host_registry_key.h"
#include "server/opc/diagnostics/opc_diagnostics.h"
#include "server/opc/diagnostics/opcdiag_format.h"
#include "tests/end_to_end/registered_nexhost.h"
#include "tests/support/com_test_support.h"
#include "tests/support/pump_until.h"

namespace nx::app::test {
namespace {

using namespace std::chrono_literals;
using nx::driver_test::DriverHost;
using nx::driver_test::FakeChannel;
using nx::driver_test::FakeDevice;
using nx::driver_test::FakeTag;
using nx::driver_test::LogLine;
using nx::driver_test::TagReport;
using nx::sync::testing::PumpMessagesUntil;

constexpr CLSID kDa10Clsid{0x6A1F0601, 0x1111, 0x4222, {0x83, 0x33, 0x44, 0x44, 0x55, 0x55, 0x66, 0x61}};

// A group of the server without its OPC DA 2.0 connection point: a client takes the OPC DA 1.0
// path, the group's own interfaces otherwise.
class Da10Group final : public com::ComObject<IUnknown> {
 public:
  explicit Da10Group(com::ComPtr<IUnknown> inner) : m_inner(std::move(inner)) {}
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (object == nullptr) return E_POINTER;
    if (iid == IID_IUnknown) return com::AnswerInterface(this, object);
    if (iid == IID_IConnectionPointContainer) return com::AnswerInterface(nullptr, object);
    return m_inner->QueryInterface(iid, object);
  }

 private:
  com::ComPtr<IUnknown> m_inner;
};

// The server with every group it adds handed out as a Da10Group.
class Da10Server final : public com::ComObject<IOPCServer> {
 public:
  explicit Da10Server(com::ComPtr<IOPCServer> inner) : m_inner(std::move(inner)) {}
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (object == nullptr) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IOPCServer) return com::AnswerInterface(this, object);
    return m_inner->QueryInterface(iid, object);
  }
  HRESULT AddGroup(LPCWSTR name, BOOL active, DWORD rate, OPCHANDLE client, LONG* bias, FLOAT* deadband, DWORD lcid,
                   OPCHANDLE* server, DWORD* revised, REFIID iid, LPUNKNOWN* group) override {
    if (group == nullptr) return E_POINTER;
    *group = nullptr;
    com::ComPtr<IUnknown> inner;
    const HRESULT result = m_inner->AddGroup(name, active, rate, client, bias, deadband, lcid, server, revised,
                                             IID_IUnknown, inner.Receive());
    if (FAILED(result)) return result;
    auto wrapped = com::ComPtr<Da10Group>::Share(new Da10Group(inner));
    const HRESULT answer = wrapped->QueryInterface(iid, reinterpret_cast<void**>(group));
    return FAILED(answer) ? answer : result;
  }
  HRESULT GetErrorString(HRESULT error, LCID locale, LPWSTR* text) override {
    return m_inner->GetErrorString(error, locale, text);
  }
  HRESULT GetGroupByName(LPCWSTR name, REFIID iid, LPUNKNOWN* group) override {
    return m_inner->GetGroupByName(name, iid, group);
  }
  HRESULT GetStatus(OPCSERVERSTATUS** status) override { return m_inner->GetStatus(status); }
  HRESULT RemoveGroup(OPCHANDLE server, BOOL force) override { return m_inner->RemoveGroup(server, force); }
  HRESULT CreateGroupEnumerator(OPCENUMSCOPE scope, REFIID iid, LPUNKNOWN* enumerator) override {
    return m_inner->CreateGroupEnumerator(scope, iid, enumerator);
  }

 private:
  com::ComPtr<IOPCServer> m_inner;
};

class Da10Factory final : public com::ComObject<IClassFactory> {
 public:
  explicit Da10Factory(const CLSID& server) : m_server(server) {}
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (object == nullptr) return E_POINTER;
    return com::AnswerInterface(iid == IID_IUnknown || iid == IID_IClassFactory ? this : nullptr, object);
  }
  HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) override {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    if (outer != nullptr) return CLASS_E_NOAGGREGATION;
    com::ComPtr<IOPCServer> inner;
    const HRESULT result =
        CoCreateInstance(m_server, nullptr, CLSCTX_LOCAL_SERVER, IID_IOPCServer, inner.ReceiveVoid());
    if (FAILED(result)) return result;
    auto wrapped = com::ComPtr<Da10Server>::Share(new Da10Server(inner));
    return wrapped->QueryInterface(iid, object);
  }
  HRESULT LockServer(BOOL) override { return S_OK; }

 private:
  const CLSID m_server;
};

// A channel of the server with the ProgID, and a device of it with its settings document.
FakeChannel& AddServerChannel(DriverHost& host, const char16_t* name, const std::u16string& progId) {
  FakeChannel& channel = host.AddChannel(name);
  kit::test::LoadDeviceXml(*channel.CustomProp(), (u"<OPCServer><ProgID>" + progId + u"</ProgID></OPCServer>").c_str());
  return channel;
}
FakeDevice& AddGroupDevice(FakeChannel& channel, const char16_t* name, const char16_t* xml) {
  FakeDevice& device = channel.AddDevice(name, u"OPC DA", 0);
  kit::test::LoadDeviceXml(*device.CustomProp(), xml);
  return device;
}

TEST(OpclinkEndToEnd, AChannelServesTheServersMemoryTagsAsItsOwn) {
  RegisteredNexhost server;
  ASSERT_TRUE(server.Started());
  auto da10 = com::ComPtr<Da10Factory>::Share(new Da10Factory(server.App().GetAppClsid()));
  DWORD da10Cookie = 0;
  ASSERT_EQ(CoRegisterClassObject(kDa10Clsid, da10.Get(), CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &da10Cookie), S_OK);
  com::testing::SetClassesRootDefault(u"Nx.TestNexhost10.1\\CLSID", com::testing::ClsidText(kDa10Clsid));

  {
    DriverHost host(OPCLINK_MODULE);
    FakeChannel& channel = AddServerChannel(host, u"Remote", kTestNexhostProgId);
    FakeDevice& device = AddGroupDevice(channel, u"Memory", u"<OPCGroup><UpdateRate>100</UpdateRate></OPCGroup>");
    FakeTag& setpoint = device.AddTag(u"Setpoint", u"Memory.Setpoints.Setpoint", DATATYPE_FLOAT, 100);
    FakeTag& mode = device.AddTag(u"Mode", u"Memory.Setpoints.Mode", DATATYPE_WORD, 100);
    // The same server through OPC DA 1.0.
    FakeChannel& old = AddServerChannel(host, u"Old", u"Nx.TestNexhost10.1");
    FakeTag& oldMode =
        old.AddDevice(u"Memory", u"OPC DA", 0).AddTag(u"Mode", u"Memory.Setpoints.Mode", DATATYPE_WORD, 100);
    ASSERT_TRUE(host.Start());
    host.StartChannel(channel);
    host.StartChannel(old);
    // The driver's tick moves on 10 ms every real millisecond, until the block ends however it does.
    nx::driver_test::TickPacer pacer(host, 10);
    for (FakeTag* tag : {&setpoint, &mode, &oldMode}) {
      ASSERT_TRUE(host.AddTag(*tag));
      host.StartScan(*tag);
    }
    // A value the server sent: until the tag's group is added to the server (late on a loaded
    // machine) the tag reports a value of bad quality, and a write to it fails.
    const auto served = [](const FakeTag& tag) {
      return tag.reports.CountIf([](const TagReport& r) { return r.good && r.quality == OPC_QUALITY_GOOD; }) > 0;
    };
    EXPECT_TRUE(PumpMessagesUntil([&] { return served(setpoint); }, 10s));
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_R4;
    value.fltVal = 12.5f;
    ASSERT_TRUE(host.WriteValue(setpoint, value, 1));
    ASSERT_TRUE(PumpMessagesUntil([&] { return setpoint.writes.Count() == 1; }, 10s));
    EXPECT_EQ(setpoint.writes.Events()[0].result, 1);
    EXPECT_TRUE(PumpMessagesUntil(
        [&] { return setpoint.reports.CountIf([](const TagReport& r) { return r.good && r.number == 12.5; }) > 0; },
        10s));
    // Each scan of the 100 ms tags hands over the value last received, changed or not.
    EXPECT_TRUE(PumpMessagesUntil(
        [&] { return setpoint.reports.CountIf([](const TagReport& r) { return r.good && r.number == 12.5; }) >= 5; },
        10s));
    EXPECT_TRUE(
        PumpMessagesUntil([&] { return mode.reports.CountIf([](const TagReport& r) { return r.good; }) >= 5; }, 10s));
    // Written through OPC DA 1.0, seen through both.
    EXPECT_TRUE(PumpMessagesUntil([&] { return served(oldMode); }, 10s));
    VARIANT word;
    VariantInit(&word);
    word.vt = VT_I4;
    word.lVal = 7;
    ASSERT_TRUE(host.WriteValue(oldMode, word, 2));
    ASSERT_TRUE(PumpMessagesUntil([&] { return oldMode.writes.Count() == 1; }, 10s));
    EXPECT_EQ(oldMode.writes.Events()[0].result, 1);
    const auto sevens = [](const FakeTag& tag) {
      return tag.reports.CountIf([](const TagReport& r) { return r.good && r.number == 7; }) > 0;
    };
    EXPECT_TRUE(PumpMessagesUntil([&] { return sevens(oldMode) && sevens(mode); }, 10s));
    host.Stop();
  }
  CoRevokeClassObject(da10Cookie);
}

// One OPC call the server captured: its title and its lines, without their times.
struct CapturedCall {
  std::u16string label;
  std::vector<std::u16string> lines;

  bool Is(std::u16string_view title) const { return label.ends_with(title); }
  // What follows "`name` = " on the call's first such line; none without one.
  std::optional<std::u16string> Value(std::u16string_view name) const {
    const std::u16string start = std::u16string(name) + u" = ";
    for (const std::u16string& line : lines) {
      if (line.starts_with(start)) return line.substr(start.size());
    }
    return std::nullopt;
  }
  std::vector<std::u16string> ItemIds() const {
    std::vector<std::u16string> ids;
    for (const std::u16string& line : lines) {
      if (line.starts_with(u"[in] ItemID [")) ids.push_back(line.substr(line.find(u"] = ") + 4));
    }
    return ids;
  }
};

// The server captures its OPC calls from its start, and keeps them in its autosave file.
void CaptureFromTheStart() {
  const std::u16string path = resources::HostApplicationKeyPath().value() + u"\\OPC Diagnostics Window\\Options";
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  for (const auto& [name, value] : {std::pair<const char16_t*, DWORD>{u"Auto Startup", 1},
                                    {u"Auto Save", 1},
                                    {u"Maximum Diagnostics", opc::COpcDiagnostics::kHighestMaximum}}) {
    EXPECT_EQ(RegSetValueEx(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value),
              ERROR_SUCCESS);
  }
  RegCloseKey(key);
}

// The calls of the stopped server's capture, in their order, read from its autosave file.
std::vector<CapturedCall> CapturedCalls() {
  std::ifstream file(paths::ToOs(opc::COpcDiagnostics::AutosavePath()), std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  bytes::ByteReader reader(bytes.data(), bytes.size());
  std::uint32_t count = 0;
  EXPECT_TRUE(opc::ReadOpcDiagHeader(reader, count));
  EXPECT_LT(count, opc::COpcDiagnostics::kHighestMaximum) << "no call rolled over";
  std::vector<CapturedCall> calls;
  for (std::uint32_t i = 0; i < count; ++i) {
    opc::DiagnosticRecord record;
    if (opc::ReadOpcDiagRecord(reader, record) != opc::RecordRead::kOk) {
      ADD_FAILURE() << "a damaged record";
      break;
    }
    // "0000000010: text", the milliseconds since the call began first.
    for (std::u16string& line : record.lines) {
      const std::size_t colon = line.find(u": ");
      if (colon != std::u16string::npos) line.erase(0, colon + 2);
    }
    calls.push_back({std::move(record.label), std::move(record.lines)});
  }
  return calls;
}

// The captured calls of one title for one group, in their order.
std::vector<CapturedCall> CallsOf(const std::vector<CapturedCall>& calls, std::u16string_view title,
                                  std::u16string_view group) {
  std::vector<CapturedCall> found;
  for (const CapturedCall& call : calls) {
    if (call.Is(title) && call.Value(u"GroupName") == group) found.push_back(call);
  }
  return found;
}

std::u16string Text(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// `count` byte tags of the memory device from D<first> on, one item each.
std::vector<FakeTag*> MemoryBytes(FakeDevice& device, int first, int count) {
  std::vector<FakeTag*> tags;
  for (int i = first; i < first + count; ++i) {
    const std::u16string name = Text("D" + std::to_string(i));
    tags.push_back(&device.AddTag(name.c_str(), (u"Memory.Setpoints." + name).c_str(), DATATYPE_BYTE, 1000));
  }
  return tags;
}

TEST(OpclinkEndToEnd, ItemsAreAddedAndPolledInTheServersBatches) {
  RegisteredNexhost server(CaptureFromTheStart);
  ASSERT_TRUE(server.Started());
  {
    DriverHost host(OPCLINK_MODULE);
    FakeChannel& channel = AddServerChannel(host, u"Plant", kTestNexhostProgId);
    FakeDevice& polled =
        AddGroupDevice(channel, u"Polled",
                       u"<OPCGroup><Name>Polled</Name><UpdateMode>1</UpdateMode><UpdateRate>60000</UpdateRate>"
                       u"</OPCGroup><CommunicationsParameters><ReadTimeout>30000</ReadTimeout>"
                       u"</CommunicationsParameters>");
    FakeDevice& changes = AddGroupDevice(channel, u"Changes", u"<OPCGroup><Name>Changes</Name></OPCGroup>");
    const std::vector<FakeTag*> thousand = MemoryBytes(polled, 0, 1000);
    const std::vector<FakeTag*> threeHundred = MemoryBytes(changes, 1000, 300);
    ASSERT_TRUE(host.Start());
    host.StartChannel(channel);
    // Attached before the tick moves: they all wait for their group's addition.
    for (const std::vector<FakeTag*>* tags : {&thousand, &threeHundred}) {
      for (FakeTag* tag : *tags) {
        ASSERT_TRUE(host.AddTag(*tag));
        host.StartScan(*tag);
      }
    }
    // The tick follows the real clock: a faster one would time a read of 512 items out (1 s)
    // while a loaded machine's server is still at it.
    nx::driver_test::TickPacer pacer(host);
    const auto good = [](const std::vector<FakeTag*>& tags) {
      return std::all_of(tags.begin(), tags.end(), [](const FakeTag* tag) {
        return tag->reports.CountIf([](const TagReport& r) { return r.good && r.quality == OPC_QUALITY_GOOD; }) > 0;
      });
    };
    EXPECT_TRUE(PumpMessagesUntil([&] { return good(thousand) && good(threeHundred); }, 30s));
    EXPECT_EQ(host.Log().CountIf([](const LogLine& line) { return line.text.starts_with(u"Read request timeout"); }),
              0u);
    host.Stop();
  }
  server.Stop();

  const std::vector<CapturedCall> calls = CapturedCalls();
  const auto counts = [&](std::u16string_view title, std::u16string_view group) {
    std::vector<std::u16string> found;
    for (const CapturedCall& call : CallsOf(calls, title, group)) found.push_back(call.Value(u"[in] Count").value());
    return found;
  };
  EXPECT_EQ(counts(u"IOPCItemMgt::AddItems ()", u"Changes"), (std::vector<std::u16string>{u"128", u"128", u"44"}));
  const std::vector<std::u16string> reads = counts(u"IOPCAsyncIO2::Read ()", u"Polled");
  ASSERT_GE(reads.size(), 2u);
  EXPECT_EQ(reads[0], u"512");
  EXPECT_EQ(reads[1], u"488");
  // The second read is asked for once the first has completed.
  std::vector<std::u16string> order;
  for (const CapturedCall& call : calls) {
    if (call.Is(u"IOPCAsyncIO2::Read ()") && call.Value(u"GroupName") == u"Polled") order.push_back(u"Read");
    if (call.Is(u"IOPCDataCallback::OnReadComplete ()")) order.push_back(u"Complete");
  }
  ASSERT_GE(order.size(), 3u);
  EXPECT_EQ(std::vector<std::u16string>(order.begin(), order.begin() + 3),
            (std::vector<std::u16string>{u"Read", u"Complete", u"Read"}));
}

TEST(OpclinkEndToEnd, AnUnnamedGroupWithAWatchdogSharesItemsAndKeepsTheServersNameOnReconnecting) {
  RegisteredNexhost server(CaptureFromTheStart);
  ASSERT_TRUE(server.Started());
  DWORD firstValue = 0;
  DWORD fired = 0;
  {
    DriverHost host(OPCLINK_MODULE);
    FakeChannel& channel = AddServerChannel(host, u"Plant", kTestNexhostProgId);
    FakeDevice& device =
        AddGroupDevice(channel, u"Watched",
                       u"<OPCGroup><UpdateRate>1000</UpdateRate></OPCGroup>"
                       u"<Watchdog><Enabled>1</Enabled><ItemID>Memory.Setpoints.Mode</ItemID></Watchdog>");
    FakeTag& first = device.AddTag(u"A", u"Memory.Setpoints.Setpoint", DATATYPE_FLOAT, 100);
    FakeTag& second = device.AddTag(u"B", u"Memory.Setpoints.Setpoint", DATATYPE_FLOAT, 100);
    ASSERT_TRUE(host.Start());
    host.StartChannel(channel);
    for (FakeTag* tag : {&first, &second}) {
      ASSERT_TRUE(host.AddTag(*tag));
      host.StartScan(*tag);
    }
    // Twice as fast as the real clock: the tick read as the test sees an event is late by the
    // test's own lag on a loaded machine, and a faster tick would make that lag its periods.
    nx::driver_test::TickPacer pacer(host, 2);
    ASSERT_TRUE(
        PumpMessagesUntil([&] { return first.reports.CountIf([](const TagReport& r) { return r.good; }) > 0; }, 10s));
    firstValue = host.Tick().Now();
    EXPECT_TRUE(
        PumpMessagesUntil([&] { return second.reports.CountIf([](const TagReport& r) { return r.good; }) > 0; }, 10s));
    // Memory values do not change: without a change for 3 x 1000 ms the watchdog reconnects.
    const auto reconnects = [&] {
      return host.Log().CountIf([](const LogLine& line) {
        return line.text == u"Reconnecting server on channel 'Plant' due to watchdog failure on device 'Watched'.";
      });
    };
    ASSERT_TRUE(PumpMessagesUntil([&] { return reconnects() > 0; }, 20s));
    fired = host.Tick().Now();
    // Connected again: the group and its watchdog item are added a second time.
    EXPECT_TRUE(PumpMessagesUntil(
        [&] {
          return host.Log().CountIf([](const LogLine& line) {
            return line.text.starts_with(u"Successfully added watchdog item 'Memory.Setpoints.Mode'");
          }) >= 2;
        },
        20s));
    host.Stop();
  }
  server.Stop();
  EXPECT_GE(fired - firstValue, 2900u) << "three update periods without a change";
  EXPECT_LE(fired - firstValue, 6000u);

  const std::vector<CapturedCall> calls = CapturedCalls();
  std::vector<CapturedCall> groups;
  std::copy_if(calls.begin(), calls.end(), std::back_inserter(groups),
               [](const CapturedCall& call) { return call.Is(u"IOPCServer::AddGroup ()"); });
  ASSERT_GE(groups.size(), 2u);
  EXPECT_EQ(groups[0].Value(u"[in] Name"), u"");
  const std::optional<std::u16string> assigned = groups[0].Value(u"Server assigned group name");
  ASSERT_TRUE(assigned.has_value());
  EXPECT_EQ(groups[1].Value(u"[in] Name"), assigned) << "the group keeps the name the server gave it";
  // Per connection the item IDs it added: the watchdog's item before the tags' one item.
  std::vector<std::vector<std::u16string>> added;
  for (const CapturedCall& call : calls) {
    if (call.Is(u"IOPCServer::AddGroup ()")) added.emplace_back();
    if (call.Is(u"IOPCItemMgt::AddItems ()") && !added.empty()) {
      for (const std::u16string& id : call.ItemIds()) added.back().push_back(id);
    }
  }
  EXPECT_EQ(added[0], (std::vector<std::u16string>{u"Memory.Setpoints.Mode", u"Memory.Setpoints.Setpoint"}));
  EXPECT_EQ(added[1], added[0]);
}
}  // namespace
}  // namespace nx::app::test
