// Source servers against the test OPC DA server: groups per update rate and deadband,
// connecting and disconnecting, lost and refused servers, the OPC DA 1.0 stream, and what a
// DX connection writes to its target from the values that arrive.
#include "plugins/dx/source_client.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "common/contract/item.h"
#include "platform/com/apartment.h"
#include "platform/com/bstr.h"
#include "platform/com/class_registry.h"
#include "platform/opc/opc_errors.h"
#include "platform/opc/tests/fake_opc_server.h"
#include "platform/sync/paced_thread.h"
#include "plugins/dx/tests/configuration_fixture.h"

namespace nx::dx {
namespace {

using nx::com::ComPtr;
using nx::opc::testing::FakeGroup;
using nx::opc::testing::FakeServerFactory;
using testing::Connection;
using testing::Outcome;

// The workers find a server by the class id in braces. The first URL leads to the factory that
// SetUp registers; the class id of the second is registered nowhere in these tests, so each
// attempt to connect to it fails.
constexpr const char16_t* kFakeUrl = u"opcda://localhost/Nx.FakeOpc/{6A1F0300-1111-4222-8333-444455556630}";
constexpr const char16_t* kMissingUrl = u"opcda://localhost/Nx.Missing/{6A1F0300-1111-4222-8333-44445555663F}";
// Item path of the connection Pump1 in Area1. The helpers below read and write under this path
// unless told otherwise, which is why each test names its first connection Pump1.
const std::u16string kPump = u"DX.DXConnectionsRoot.Area1.Pump1";

// Fixture that runs the real source server workers against a fake OPC DA server in the same
// process. The workers have their own threads but take their time from `tick`, so a test moves the
// tick and polls for a result instead of expecting it straight after a call.
class DxSourceServer : public testing::DxConfiguration {
 protected:
  void SetUp() override {
    // COM must be entered before a class can be registered. In the multithreaded apartment the
    // workers' calls reach the fake server directly, so the test thread needs no message loop.
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    factory = ComPtr<FakeServerFactory>::Share(new FakeServerFactory);
    // Tests look at a server after its client has let it go, for instance that its
    // ShutdownListeners() fell to 0, so the factory has to keep what it made.
    factory->keepServers = true;
    // Registered before the base fixture starts, so the class is there for the first connection.
    // REGCLS_MULTIPLEUSE lets one registration serve many creations, which the reconnecting tests
    // need, and makes a local server class available inside its own process too.
    ASSERT_EQ(CoRegisterClassObject(nx::opc::testing::CLSID_FakeOpcServer, factory.Get(), CLSCTX_LOCAL_SERVER,
                                    REGCLS_MULTIPLEUSE, &m_cookie),
              S_OK);
    DxConfiguration::SetUp();
  }
  // Undoes SetUp in reverse: the configuration goes while the class is still registered, and COM
  // is left last, after the last call that needs it.
  void TearDown() override {
    DxConfiguration::TearDown();
    DXUninitialize();
    CoRevokeClassObject(m_cookie);
    CoUninitialize();
  }

  // Passes of the source servers' workers until `condition` holds.
  template <typename Condition>
  bool PassesUntil(Condition condition) {
    // The condition is tested before the tick moves, so one that already holds costs no pass.
    // Otherwise the tick gains 250 ms and the thread really sleeps 2 ms to let the workers run. A
    // minute of tick time thus takes 240 rounds, about half a second of sleep.
    return testing::WaitFor([&] {
      if (condition()) return true;
      tick.Advance(250);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      return condition();
    });
  }

  std::u16string State(const std::u16string& connection = kPump) {
    return host.Text(connection + u".Status.DXConnectionState");
  }
  // A missing value or one of another type reads as 0, the same number as S_OK.
  LONG Long(const std::u16string& path) {
    const auto value = host.Value(path);
    return value && value->Get().vt == VT_I4 ? value->Get().lVal : 0;
  }
  std::vector<ComPtr<FakeGroup>> Groups() {
    // No server exists until a worker has connected. The empty list for that case lets a polled
    // condition call this from the start.
    const ComPtr<nx::opc::testing::FakeServer> server = factory->Newest();
    return server ? server->Groups() : std::vector<ComPtr<FakeGroup>>{};
  }
  // A value of the source item, through the newest group's data callback.
  void Send(double number, WORD quality) {
    const auto groups = Groups();
    ASSERT_FALSE(groups.empty());
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_R8;
    value.dblVal = number;
    // The value goes to handle 1 in the newest group, so Send suits tests with a single
    // connection. Callers read the written value right after it, without polling: the callback has
    // done its work by the time this returns.
    groups.back()->SendDataChange({1}, value, quality);
  }
  double WrittenNumber() {
    const auto value = host.Value(kPump + u".Status.WriteValue");
    // -1 stands for "no number written"; no test writes it, so it can't be mistaken for a result.
    return value && value->Get().vt == VT_R8 ? value->Get().dblVal : -1;
  }
  // Precondition: something has already been written to the target, as the value is used without
  // asking whether there is one.
  SHORT WrittenQuality() { return host.Value(kPump + u".Status.WriteQuality")->Get().iVal; }
  void WriteFlag(const std::u16string& item, bool flag) {
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_BOOL;
    value.boolVal = flag ? VARIANT_TRUE : VARIANT_FALSE;
    // A result of 1 means the item took the write; a refused write gives 0 or less, as the end of
    // the last test checks.
    ASSERT_EQ(host.ClientWrite(kPump + u".Status." + item, value, 7), 1);
  }

  // A write of a flag that resubscribes the source item, and the passes until the item is back.
  void ResubscribingWrite(const std::u16string& item, bool flag) {
    // Counted before the write, because the state is already "operational" and may still read so
    // just after it. Waiting for the text alone could end before the worker has reacted. Two
    // updates are needed, one leaving the state and one returning to it: with 3 before, the wait
    // ends at 5 at the earliest.
    const int before = host.Updates(kPump + u".Status.DXConnectionState");
    WriteFlag(item, flag);
    ASSERT_TRUE(PassesUntil(
        [&] { return host.Updates(kPump + u".Status.DXConnectionState") >= before + 2 && State() == u"operational"; }));
  }

  // The one factory behind kFakeUrl. Tests use it to count connections with Made(), to reach the
  // server through Newest(), and to plan failing or hanging calls through `calls`.
  ComPtr<FakeServerFactory> factory;

 private:
  // Returned by the registration in SetUp and needed to revoke it in TearDown.
  DWORD m_cookie = 0;
};

// Follows the number of groups on the server as deadbands change: 1 while both connections agree,
// 2 once Pump2 alone has 5 percent, and 1 again when Pump1 has 5 percent as well.
TEST_F(DxSourceServer, ConnectionsOfOneRateAndDeadbandShareAGroupUntilTheirDeadbandsDiffer) {
  ASSERT_EQ(AddServer(u"Local", u"COM-DA2.05", kFakeUrl), (Outcome{S_OK, {S_OK}}));
  ASSERT_EQ(Add({{.name = u"Pump1", .target = u"Tank.Level"}, {.name = u"Pump2", .target = u"Tank.Flow"}}),
            (Outcome{S_OK, {S_OK, S_OK}}));
  ASSERT_TRUE(PassesUntil([&] { return State() == u"operational"; }));
  EXPECT_EQ(Groups().size(), 1u);
  // The test asks for neither this rate nor the ping time below; they are the values in force when
  // a connection and a server are added without them.
  EXPECT_EQ(host.Value(kPump + u".Status.ActualUpdateRate")->Get().ulVal, 1000u);
  EXPECT_EQ(host.Value(u"DX.SourceServers.Local.Status.PingTime")->Get().ulVal, 3000u);

  // The mask limits the change to the deadband, so the empty target in the same record doesn't
  // replace the connection's own.
  const auto deadband = [&](const char16_t* name, float percent) {
    return Modify({.name = name,
                   .target = u"",
                   .itemName = std::u16string(u"DX.DXConnectionsRoot.Area1.") + name,
                   .deadband = percent,
                   .mask = OpcDxMask_DeadBand});
  };
  ASSERT_EQ(deadband(u"Pump2", 5.0f), (Outcome{S_OK, {S_OK}}));
  ASSERT_TRUE(PassesUntil([&] { return Groups().size() == 2; }));
  EXPECT_TRUE(PassesUntil([&] { return State(u"DX.DXConnectionsRoot.Area1.Pump2") == u"operational"; }));
  ASSERT_EQ(deadband(u"Pump1", 5.0f), (Outcome{S_OK, {S_OK}}));
  // Pump1 leaves its old group for the one Pump2 is in. The state is checked along with the count
  // because Pump1 has to be subscribed again in its new group.
  EXPECT_TRUE(PassesUntil([&] { return Groups().size() == 1 && State() == u"operational"; }))
      << "the emptied group is removed from the server";
}

TEST_F(DxSourceServer, TheConnectedFlagUnsubscribesAndDisconnectsThenResubscribes) {
  ASSERT_EQ(AddServer(u"Local", u"COM-DA2.05", kFakeUrl), (Outcome{S_OK, {S_OK}}));
  ASSERT_EQ(Add({{.name = u"Pump1", .target = u"Tank.Level"}}), (Outcome{S_OK, {S_OK}}));
  ASSERT_TRUE(PassesUntil([&] { return State() == u"operational"; }));
  VARIANT off;
  VariantInit(&off);
  off.vt = VT_BOOL;
  off.boolVal = VARIANT_FALSE;
  ASSERT_EQ(host.ClientWrite(u"DX.SourceServers.Local.Status.SourceServerConnected", off, 1), 1);
  // The groups go first and the connection itself after them, so the two stages are awaited
  // separately.
  EXPECT_TRUE(PassesUntil([&] { return State() == u"sourceServerNotConnected" && Groups().empty(); }));
  EXPECT_TRUE(PassesUntil([&] {
    return factory->Newest()->ShutdownListeners() == 0 &&
           host.Text(u"DX.SourceServers.Local.Status.ConnectStatus") == u"disconnected";
  }));

  // The same VARIANT now carries TRUE, whatever its name says.
  off.boolVal = VARIANT_TRUE;
  ASSERT_EQ(host.ClientWrite(u"DX.SourceServers.Local.Status.SourceServerConnected", off, 2), 1);
  // Made() at 2 shows that connecting again creates a new server object instead of taking up the
  // old one.
  EXPECT_TRUE(PassesUntil([&] { return State() == u"operational" && factory->Made() == 2; }));
  EXPECT_EQ(host.Text(u"DX.SourceServers.Local.Status.ConnectStatus"), u"connected");
}

// The server never connects here, so every value the target gets must come from the substitute,
// and the error codes must appear on both the server and the connection.
TEST_F(DxSourceServer, ARefusingServerCountsEveryAttemptAndALostOneWritesTheSubstituteAtEach) {
  ASSERT_EQ(AddServer(u"Missing", u"COM-DA2.05", kMissingUrl), (Outcome{S_OK, {S_OK}}));
  ASSERT_EQ(Add({{.name = u"Pump1", .target = u"Tank.Level", .server = u"Missing", .substitute = 7.5}}),
            (Outcome{S_OK, {S_OK}}));
  const std::u16string failures = u"DX.SourceServers.Missing.Status.ConnectFailCount";
  // Waits for the first failure, so that the counts taken next are a baseline from a server
  // already known to be failing. Later checks ask for two more of each, which one delayed update
  // could not supply.
  ASSERT_TRUE(PassesUntil([&] { return host.Value(failures)->Get().ulVal >= 1; }));
  const int writes = host.Updates(kPump + u".Status.WriteValue");
  const DWORD attempts = host.Value(failures)->Get().ulVal;
  EXPECT_TRUE(PassesUntil([&] { return host.Value(failures)->Get().ulVal >= attempts + 2; }));
  EXPECT_TRUE(PassesUntil([&] { return host.Updates(kPump + u".Status.WriteValue") >= writes + 2; }))
      << "the substitute at each failed attempt";
  EXPECT_EQ(host.Text(u"DX.SourceServers.Missing.Status.ConnectStatus"), u"failed");
  EXPECT_EQ(Long(u"DX.SourceServers.Missing.Status.ErrorID"), OPCDX_E_SOURCE_SERVER_NOT_CONNECTED);
  EXPECT_EQ(Long(kPump + u".Status.SourceErrorID"), OPCDX_E_SOURCE_SERVER_NOT_CONNECTED);
  EXPECT_EQ(WrittenNumber(), 7.5);
  // 192 is the OPC quality "good": the substitute is written as a good value although its source
  // is unreachable.
  EXPECT_EQ(WrittenQuality(), 192);
}

// The server object stays alive and only its GetStatus fails, so the loss must be noticed by the
// worker's own status calls.
TEST_F(DxSourceServer, AFailingStatusCallIsALostConnection) {
  ASSERT_EQ(AddServer(u"Local", u"COM-DA2.05", kFakeUrl), (Outcome{S_OK, {S_OK}}));
  ASSERT_EQ(Add({{.name = u"Pump1", .target = u"Tank.Level"}}), (Outcome{S_OK, {S_OK}}));
  ASSERT_TRUE(PassesUntil([&] { return State() == u"operational"; }));
  factory->calls.SetPlan(sim::CallPlan().From("GetStatus", 1, {.kind = sim::CallFaultKind::Result, .result = E_FAIL}));
  // The two levels report different codes: the server says its status call timed out, while the
  // connection only says that its server is not connected.
  EXPECT_TRUE(PassesUntil([&] {
    return Long(u"DX.SourceServers.Local.Status.ErrorID") == OPCDX_E_SOURCE_SERVER_TIMEOUT &&
           Long(kPump + u".Status.SourceErrorID") == OPCDX_E_SOURCE_SERVER_NOT_CONNECTED;
  }));
  // An empty plan ends the failures, so the next attempt can succeed.
  factory->calls.SetPlan(sim::CallPlan());
  EXPECT_TRUE(PassesUntil([&] { return State() == u"operational" && factory->Made() == 2; })) << "reconnected";
}

TEST_F(DxSourceServer, AShutdownOfThisServerDetachesItsConnectionsAndEndsItsWorker) {
  // This server's own OPC class, reached in the process like any other.
  DWORD cookie = 0;
  // The same factory also answers for this server's own class id, so Newest() is the object that
  // the source server "Self" connects to.
  ASSERT_EQ(
      CoRegisterClassObject(testing::kServerClsid, factory.Get(), CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &cookie),
      S_OK);
  ASSERT_EQ(AddServer(u"Self"), (Outcome{S_OK, {S_OK}}));
  ASSERT_EQ(Add({{.name = u"Pump1", .target = u"Tank.Level", .server = u"Self"}}), (Outcome{S_OK, {S_OK}}));
  ASSERT_TRUE(PassesUntil([&] { return State() == u"operational"; }));
  // Workers change the attached connections on their own threads, so the lookup and the count
  // happen under one hold of the lock that FindLocked expects its caller to have.
  const auto attached = [&] {
    const std::scoped_lock lock(Engine()->SourceServers().Lock());
    return Engine()->SourceServers().FindLocked(u"Self")->AttachedCount();
  };
  factory->Newest()->SendShutdownNotice();
  EXPECT_TRUE(PassesUntil([&] {
    return attached() == 0 && State() == u"sourceServerNotConnected" &&
           host.Text(u"DX.SourceServers.Self.Status.ConnectStatus") == u"disconnected";
  }));
  // Well past the minute a shutdown otherwise waits before connecting again.
  for (int pass = 0; pass < 300; ++pass) tick.Advance(250);
  // The 300 steps make 75 seconds of tick time. The real sleep gives a worker that was still alive
  // the chance to connect, which would show as a second server made.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(factory->Made(), 1u);
  CoRevokeClassObject(cookie);
}

// In contrast to a shutdown of this server itself, the connections stay attached here and come
// back without any call from a client.
TEST_F(DxSourceServer, AShutdownOfAnotherServerUnsubscribesAndConnectsAgainAMinuteLater) {
  ASSERT_EQ(AddServer(u"Local", u"COM-DA2.05", kFakeUrl), (Outcome{S_OK, {S_OK}}));
  ASSERT_EQ(Add({{.name = u"Pump1", .target = u"Tank.Level"}}), (Outcome{S_OK, {S_OK}}));
  ASSERT_TRUE(PassesUntil([&] { return State() == u"operational"; }));
  // Kept in a variable because Newest() will name another server once the worker has connected
  // again.
  const auto first = factory->Newest();
  first->SendShutdownNotice();
  ASSERT_TRUE(PassesUntil([&] {
    return State() == u"sourceServerNotConnected" && first->Groups().empty() && first->ShutdownListeners() == 0 &&
           host.Text(u"DX.SourceServers.Local.Status.ConnectStatus") == u"disconnected";
  }));
  // Each step of the tick lets the worker make one pass at most: it connects again no
  // sooner than a minute's passes after the one that let the server go (one more may have
  // begun while the test looked).
  int steps = 0;
  // A bound in real time, so that the loop ends even if the worker never connects; the tick can't
  // serve as one, since the loop itself moves it.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  // Written out instead of using PassesUntil, because the number of steps is what the test
  // measures.
  while (factory->Made() < 2 && std::chrono::steady_clock::now() < end) {
    tick.Advance(250);
    ++steps;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_EQ(factory->Made(), 2u) << "connected again";
  // 60000 / 250 is 240 steps; taking one off for the pass that may already have begun leaves 239
  // as the least allowed.
  EXPECT_GE(steps, 60000 / 250 - 1);
  EXPECT_TRUE(PassesUntil([&] { return State() == u"operational" && !factory->Newest()->Groups().empty(); }))
      << "another server's shutdown keeps the connections attached and subscribes them again";
}

TEST_F(DxSourceServer, ANewUrlWhileConnectedConnectsToTheNewServer) {
  // A second OPC DA server in the process, and one registered nowhere.
  constexpr CLSID kOtherClsid{0x6A1F0300, 0x1111, 0x4222, {0x83, 0x33, 0x44, 0x44, 0x55, 0x55, 0x66, 0x31}};
  // The class id in braces must be the text form of kOtherClsid, or the worker would look for a
  // class that isn't registered.
  const std::u16string otherUrl = u"opcda://localhost/Nx.Other/{6A1F0300-1111-4222-8333-444455556631}";
  auto other = ComPtr<FakeServerFactory>::Share(new FakeServerFactory);
  other->keepServers = true;
  DWORD cookie = 0;
  ASSERT_EQ(CoRegisterClassObject(kOtherClsid, other.Get(), CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &cookie), S_OK);
  ASSERT_EQ(AddServer(u"Local", u"COM-DA2.05", kFakeUrl), (Outcome{S_OK, {S_OK}}));
  ASSERT_EQ(Add({{.name = u"Pump1", .target = u"Tank.Level"}}), (Outcome{S_OK, {S_OK}}));
  ASSERT_TRUE(PassesUntil([&] { return State() == u"operational"; }));
  // Takes the URL by value because the record wants a pointer to writable characters; the copy and
  // `item` both live until the call has returned.
  const auto modify = [&](std::u16string url) {
    std::u16string item = u"DX.SourceServers.Local";
    OpcDxSourceServer server{};
    // The mask names the two fields that are filled: the item name finds the server and the URL is
    // what changes.
    server.dwMask = OpcDxMask_ItemName | OpcDxMask_ServerURL;
    server.szItemName = item.data();
    server.szServerURL = url.data();
    OpcDxGeneralResponse response{};
    return testing::Take(config->ModifyServers(1, &server, &response), response);
  };
  const std::u16string failures = u"DX.SourceServers.Local.Status.ConnectFailCount";

  // The same URL in other letters is no change: the connection stays.
  std::u16string upper = kFakeUrl;
  // Raises only the letters a to z; digits, braces and punctuation stay as they are, so the URL
  // still names the same class.
  for (char16_t& c : upper) c = c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c;
  ASSERT_EQ(modify(upper), (Outcome{S_OK, {S_OK}}));
  // Eight steps are two seconds of tick time in which a worker that took this for a change could
  // drop the connection. The checks after it show that it did not: still one server made and still
  // one shutdown listener.
  for (int pass = 0; pass < 8; ++pass) tick.Advance(250);
  EXPECT_TRUE(PassesUntil([&] { return State() == u"operational"; }));
  EXPECT_EQ(factory->Made(), 1u);
  EXPECT_EQ(factory->Newest()->ShutdownListeners(), 1u);

  ASSERT_EQ(modify(otherUrl), (Outcome{S_OK, {S_OK}}));
  // The new server must have a group before the state counts, since "operational" alone could
  // still be the state under the old server.
  EXPECT_TRUE(PassesUntil(
      [&] { return other->Made() == 1 && !other->Newest()->Groups().empty() && State() == u"operational"; }));
  EXPECT_TRUE(factory->Newest()->Groups().empty()) << "the old server's group is removed";
  EXPECT_EQ(factory->Newest()->ShutdownListeners(), 0u);
  EXPECT_EQ(factory->Made(), 1u);
  // Changing servers is not a failed attempt, so the count is still 0. That also makes the
  // failures counted next belong to the missing URL alone.
  EXPECT_EQ(host.Value(failures)->Get().ulVal, 0u);

  // A URL that names no server: the server lets the old one go and fails at each attempt.
  ASSERT_EQ(modify(kMissingUrl), (Outcome{S_OK, {S_OK}}));
  EXPECT_TRUE(PassesUntil([&] { return host.Value(failures)->Get().ulVal >= 2; }));
  EXPECT_TRUE(other->Newest()->Groups().empty());
  EXPECT_EQ(other->Newest()->ShutdownListeners(), 0u);
  EXPECT_EQ(host.Text(u"DX.SourceServers.Local.Status.ConnectStatus"), u"failed");
  EXPECT_EQ(State(), u"sourceServerNotConnected");
  CoRevokeClassObject(cookie);
}

// A class of the test OPC DA server whose objects are made when the test lets them
// ("CreateInstance" hangs when the plan says so).
class HeldFactory final : public nx::com::ComObject<IClassFactory> {
 public:
  // Passing null to AnswerInterface is how an interface other than the two listed is refused.
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (object == nullptr) return E_POINTER;
    return nx::com::AnswerInterface(iid == IID_IUnknown || iid == IID_IClassFactory ? this : nullptr, object);
  }
  HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) override {
    // The plan is consulted before the inner factory, so while the call hangs no server has been
    // made yet. A planned result is returned as it is; without one the inner factory creates the
    // object.
    if (auto planned = calls.Enter("CreateInstance").result) return static_cast<HRESULT>(*planned);
    return inner->CreateInstance(outer, iid, object);
  }
  HRESULT LockServer(BOOL) override { return S_OK; }

  sim::CallSite calls;
  // Makes the actual servers, and is where a test asks for those that came through this class.
  ComPtr<FakeServerFactory> inner = ComPtr<FakeServerFactory>::Share(new FakeServerFactory);
};

TEST_F(DxSourceServer, AUrlChangedWhileConnectingConnectsToTheNewServerOnceConnected) {
  constexpr CLSID kHeldClsid{0x6A1F0300, 0x1111, 0x4222, {0x83, 0x33, 0x44, 0x44, 0x55, 0x55, 0x66, 0x32}};
  const std::u16string heldUrl = u"opcda://localhost/Nx.Held/{6A1F0300-1111-4222-8333-444455556632}";
  auto held = ComPtr<HeldFactory>::Share(new HeldFactory);
  held->inner->keepServers = true;
  // Only the first creation hangs; later ones go straight through.
  held->calls.SetPlan(sim::CallPlan().On("CreateInstance", 1, {.kind = sim::CallFaultKind::Hang}));
  DWORD cookie = 0;
  ASSERT_EQ(CoRegisterClassObject(kHeldClsid, static_cast<IClassFactory*>(held.Get()), CLSCTX_LOCAL_SERVER,
                                  REGCLS_MULTIPLEUSE, &cookie),
            S_OK);
  ASSERT_EQ(AddServer(u"Local", u"COM-DA2.05", heldUrl), (Outcome{S_OK, {S_OK}}));
  ASSERT_EQ(Add({{.name = u"Pump1", .target = u"Tank.Level"}}), (Outcome{S_OK, {S_OK}}));
  // The URL may be changed only once the worker is inside CreateInstance. Changed earlier, the
  // worker would simply start with the new URL and the case would not arise.
  ASSERT_TRUE(PassesUntil([&] { return held->calls.Hung("CreateInstance") == 1; }));

  std::u16string item = u"DX.SourceServers.Local";
  std::u16string url = kFakeUrl;
  OpcDxSourceServer server{};
  server.dwMask = OpcDxMask_ItemName | OpcDxMask_ServerURL;
  server.szItemName = item.data();
  server.szServerURL = url.data();
  OpcDxGeneralResponse response{};
  ASSERT_EQ(testing::Take(config->ModifyServers(1, &server, &response), response), (Outcome{S_OK, {S_OK}}));
  // The connection to the old URL now succeeds, although the configuration has moved on. The
  // worker must compare the two, let the old server go and connect to the new one.
  held->calls.Release("CreateInstance");
  EXPECT_TRUE(PassesUntil([&] {
    return factory->Made() == 1 && !factory->Newest()->Groups().empty() && State() == u"operational";
  })) << "the source server stayed with the server of the old URL";
  // The old server was really created, so its listener has to be removed too and not just
  // forgotten.
  EXPECT_TRUE(PassesUntil([&] { return held->inner->Newest()->ShutdownListeners() == 0; }));
  CoRevokeClassObject(cookie);
}

TEST_F(DxSourceServer, AHungSourceServerHoldsUpNoConfigurationCall) {
  // AddItems is called after the group has been made, so the group's presence below tells that the
  // worker is at or just before the hanging call.
  factory->calls.SetPlan(sim::CallPlan().From("AddItems", 1, {.kind = sim::CallFaultKind::Hang}));
  ASSERT_EQ(AddServer(u"Local", u"COM-DA2.05", kFakeUrl), (Outcome{S_OK, {S_OK}}));
  ASSERT_EQ(Add({{.name = u"Pump1", .target = u"Tank.Level"}}), (Outcome{S_OK, {S_OK}}));
  ASSERT_TRUE(PassesUntil([&] { return !Groups().empty(); }));
  tick.Advance(250);
  // One more step and a short real sleep let the worker get from making the group into AddItems.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // The worker waits in AddItems; the configuration goes on around it.
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(Add({{.name = u"Pump2", .target = u"Tank.Flow"}}), (Outcome{S_OK, {S_OK}}));
  std::u16string path = u"/Area1";
  HRESULT* errors = nullptr;
  OpcDxGeneralResponse response{};
  // No connections are named, only the path with its recursive flag, so everything below Area1
  // goes: two results, one for Pump1 and one for Pump2.
  EXPECT_EQ(testing::Take(config->DeleteDXConnections(path.data(), 0, nullptr, TRUE, &errors, &response), response),
            (Outcome{S_OK, {S_OK, S_OK}}));
  // The hang has no end of its own, so a call that waited for the worker would not come back
  // within this bound.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
  // Must come before the fixture is torn down, as the worker can't finish while it is held in the
  // call.
  factory->calls.Release("AddItems");
}

TEST_F(DxSourceServer, ADeletedServerWaitsForItsWorkerHungInACall) {
  factory->calls.SetPlan(sim::CallPlan().From("RemoveItems", 1, {.kind = sim::CallFaultKind::Hang}));
  ASSERT_EQ(AddServer(u"Local", u"COM-DA2.05", kFakeUrl), (Outcome{S_OK, {S_OK}}));
  ASSERT_EQ(Add({{.name = u"Pump1", .target = u"Tank.Level"}}), (Outcome{S_OK, {S_OK}}));
  ASSERT_TRUE(PassesUntil([&] { return State() == u"operational"; }));
  std::u16string path = u"/Area1";
  HRESULT* errors = nullptr;
  OpcDxGeneralResponse response{};
  ASSERT_EQ(testing::Take(config->DeleteDXConnections(path.data(), 0, nullptr, TRUE, &errors, &response), response),
            (Outcome{S_OK, {S_OK}}));
  // The worker lets the connection's item go and waits in the server's RemoveItems.
  ASSERT_TRUE(PassesUntil([&] { return factory->calls.Hung("RemoveItems") == 1; }));

  // Written by the deleting thread and read by this one while both run, hence atomic.
  std::atomic<bool> deleted{false};
  // DeleteServers is expected to block until the worker is free. It needs its own thread, so that
  // this one can see it waiting and then release the call.
  std::thread deleting([&] {
    std::u16string name = u"DX.SourceServers.Local";
    OpcDxItemIdentifier identifier{nullptr, name.data(), nullptr, 0};
    OpcDxGeneralResponse deleteResponse{};
    EXPECT_EQ(testing::Take(config->DeleteServers(1, &identifier, &deleteResponse), deleteResponse),
              (Outcome{S_OK, {S_OK}}));
    deleted = true;
  });
  // Longer than a paced thread waits for its step by default: the server still waits for
  // the call to return, since its worker goes on using it afterwards.
  std::this_thread::sleep_for(std::chrono::milliseconds(nx::sync::PacedThread::kDefaultJoinBoundMs + 1000));
  EXPECT_FALSE(deleted) << "the server went while its worker was still in a call";
  // Has to precede the join: the deleting thread waits for the worker and the worker waits for
  // this release.
  factory->calls.Release("RemoveItems");
  deleting.join();
  EXPECT_TRUE(deleted);
  EXPECT_TRUE(PassesUntil([&] { return !host.Value(u"DX.SourceServers.Local.Status.ConnectStatus"); }))
      << "the server's items go with it";
}

TEST_F(DxSourceServer, AConnectionMovesToAnotherSourceServerAndCopiesItsStatusIntoItsDefaults) {
  // Both servers share one URL and so one factory. They can be told apart only by name, which is
  // why the test counts attached connections per source server.
  ASSERT_EQ(AddServer(u"First", u"COM-DA2.05", kFakeUrl), (Outcome{S_OK, {S_OK}}));
  ASSERT_EQ(AddServer(u"Second", u"COM-DA2.05", kFakeUrl), (Outcome{S_OK, {S_OK}}));
  ASSERT_EQ(Add({{.name = u"Pump1", .target = u"Tank.Level", .server = u"First"}}), (Outcome{S_OK, {S_OK}}));
  ASSERT_TRUE(PassesUntil([&] { return State() == u"operational"; }));
  const auto attached = [&](const CString& name) {
    const std::scoped_lock lock(Engine()->SourceServers().Lock());
    return Engine()->SourceServers().FindLocked(name)->AttachedCount();
  };
  ASSERT_EQ(Modify({.name = u"Pump1",
                    .target = u"",
                    .server = u"Second",
                    .itemName = kPump,
                    .mask = OpcDxMask_SourceServerName}),
            (Outcome{S_OK, {S_OK}}));
  EXPECT_TRUE(PassesUntil([&] { return attached(u"First") == 0 && attached(u"Second") == 1; }));
  EXPECT_TRUE(PassesUntil([&] { return State() == u"operational"; }));
  EXPECT_TRUE(host.AttachedTargets().contains(u"Tank.Level")) << "the new record keeps the target";

  // Status to configuration: the written flag becomes the default, under a new version.
  WriteFlag(u"Overridden", true);
  // Read after the flag was written, so the difference found at the end comes from the copy and
  // not from that write.
  const std::u16string version = host.Text(kPump + u".Version");
  std::u16string all = u"";
  HRESULT* errors = nullptr;
  OpcDxGeneralResponse response{};
  EXPECT_EQ(
      testing::Take(config->CopyDXConnectionDefaultAttributes(FALSE, all.data(), 0, nullptr, TRUE, &errors, &response),
                    response),
      (Outcome{S_OK, {S_OK}}));
  EXPECT_EQ(host.Value(kPump + u".DefaultOverridden")->Get().boolVal, VARIANT_TRUE);
  EXPECT_NE(host.Text(kPump + u".Version"), version);
}

// Feeds hand-made blocks to ReadDataStream, with no server or COM involved. Counts and offsets
// inside a block come from the other side, so each must be checked against the bytes really
// present.
TEST(DxDataStream, ItemsOutsideTheBlockAreSkipped) {
  // Five fields of 4 bytes, low byte first, make a header of 20 bytes that starts with the block's
  // size and its item count.
  const auto header = [](std::vector<std::uint8_t>& out, DWORD count, DWORD size) {
    for (DWORD field : {size, count, 1u, 0u, 0u}) {
      for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(field >> shift));
    }
  };
  // Also 20 bytes: client handle, offset of the value from the start of the block, quality 192 and
  // the two halves of a time stamp.
  const auto item = [](std::vector<std::uint8_t>& out, DWORD client, DWORD offset) {
    for (DWORD field : {client, offset, 192u, 1u, 2u}) {
      for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(field >> shift));
    }
  };
  // A 16-byte VARIANT image with the type at byte 0 and the number at byte 8. Only the number's
  // low byte is stored, so it must lie between 0 and 255.
  const auto value = [](std::vector<std::uint8_t>& out, LONG number) {
    const std::uint8_t image[16] = {VT_I4, 0, 0, 0, 0, 0, 0, 0, static_cast<std::uint8_t>(number)};
    out.insert(out.end(), image, image + 16);
  };
  struct Case {
    const char* what;
    std::vector<std::uint8_t> block;
    std::vector<OPCHANDLE> delivered;
  };
  std::vector<Case> cases(4);
  cases[0].what = "two items";
  // One header and two item headers take 20 + 2 * 20 = 60 bytes, so the value starts at 60 and the
  // block ends at 76. Both items point at the same value, which is allowed.
  header(cases[0].block, 2, 76);
  item(cases[0].block, 1, 60);
  item(cases[0].block, 2, 60);
  value(cases[0].block, 5);
  cases[0].delivered = {1, 2};
  cases[1].what = "an offset past the end";
  // The second offset, 4000, lies beyond the 76 bytes. That item alone is skipped; the first is
  // still delivered.
  header(cases[1].block, 2, 76);
  item(cases[1].block, 1, 60);
  item(cases[1].block, 2, 4000);
  value(cases[1].block, 5);
  cases[1].delivered = {1};
  cases[2].what = "more items counted than headers present";
  // With one item the value sits at 40 and the block ends at 56. A second item header would need
  // bytes 40 to 60, so reading stops after the first in spite of the count of 1000.
  header(cases[2].block, 1000, 56);
  item(cases[2].block, 1, 40);
  value(cases[2].block, 5);
  cases[2].delivered = {1};
  cases[3].what = "a value cut short";
  header(cases[3].block, 1, 48);
  item(cases[3].block, 1, 40);
  // Header and item fill 40 bytes and this adds 8 more, half of the 16 a value needs, so nothing
  // may be delivered.
  cases[3].block.resize(48);
  cases[3].delivered = {};
  for (const Case& c : cases) {
    std::vector<OPCHANDLE> delivered;
    ReadDataStream(c.block,
                   [&](OPCHANDLE client, const VARIANT&, const FILETIME&, WORD) { delivered.push_back(client); });
    EXPECT_EQ(delivered, c.delivered) << c.what;
  }
}

TEST_F(DxSourceServer, TheDataStreamDeliversAnEmptyStringOfCountZero) {
  // With the data callback refused, values can only arrive through the OPC DA 1.0 stream, which is
  // the path under test.
  factory->counters.refuseDataCallback = true;
  host.AcceptTarget(u"Tank.Name", VT_BSTR);
  ASSERT_EQ(AddServer(u"Local", u"COM-DA1.0", kFakeUrl), (Outcome{S_OK, {S_OK}}));
  ASSERT_EQ(Add({{.name = u"Pump1", .target = u"Tank.Name"}}), (Outcome{S_OK, {S_OK}}));
  ASSERT_TRUE(PassesUntil([&] { return State() == u"operational"; }));
  // "full" goes first so that a dropped empty string would be noticed: the source value would then
  // still read "full".
  for (const char16_t* text : {u"full", u""}) {
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_BSTR;
    value.bstrVal = SysAllocString(text);
    Groups().back()->SendTimedValue(1, value, 192);
    // The test allocated the string and frees it here, after the value has been sent.
    VariantClear(&value);
    const auto source = host.Value(kPump + u".Status.SourceValue");
    ASSERT_TRUE(source && source->Get().vt == VT_BSTR);
    // By COM convention a null BSTR means an empty string, so both forms are accepted for the
    // second text.
    EXPECT_EQ(std::u16string(source->Get().bstrVal != nullptr ? source->Get().bstrVal : u""), text);
  }
}

// One connection is taken through the rules in turn: first quality and substitute, then the
// override, then a disconnected target. The order matters, since each part starts from the state
// the last one left.
TEST_F(DxSourceServer, TargetWritesFollowQualityOverrideAndTheConnectedFlags) {
  ASSERT_EQ(AddServer(u"Local", u"COM-DA2.05", kFakeUrl), (Outcome{S_OK, {S_OK}}));
  ASSERT_EQ(Add({{.name = u"Pump1", .target = u"Tank.Level", .substitute = 7.5}}), (Outcome{S_OK, {S_OK}}));
  ASSERT_TRUE(PassesUntil([&] { return State() == u"operational"; }));

  struct Case {
    const char* what;
    double value;
    WORD quality;
    double written;
    SHORT writtenQuality;
    HRESULT sourceError;
  };
  // The top two bits of an OPC quality decide: 192 is good, 0x40 uncertain and 0x18, with both
  // bits clear, bad. Only the bad value 2.5 is replaced, by 7.5 with quality 192, and only it sets
  // a source error.
  for (const Case& c : {
           Case{"good", 1.5, 192, 1.5, 192, S_OK},
           Case{"bad with a substitute", 2.5, 0x18, 7.5, 192, OPCDX_E_SOURCE_ITEM_BAD_QUALITY},
           Case{"uncertain is written through", 3.5, 0x40, 3.5, 0x40, S_OK},
       }) {
    Send(c.value, c.quality);
    EXPECT_EQ(WrittenNumber(), c.written) << c.what;
    EXPECT_EQ(WrittenQuality(), c.writtenQuality) << c.what;
    EXPECT_EQ(Long(kPump + u".Status.SourceErrorID"), c.sourceError) << c.what;
  }
  // The test plays the target and reports the write as done, with 0 for success; the write's
  // outcome is read after that. The last write was the uncertain 3.5, an ordinary one, so the
  // result is plain S_OK.
  host.AttachedItem(u"Tank.Level")->OnWriteComplete(1, 0);
  EXPECT_EQ(Long(kPump + u".Status.WriteErrorID"), S_OK);
  Send(2.5, 0x18);
  host.AttachedItem(u"Tank.Level")->OnWriteComplete(1, 0);
  // The write itself succeeded, so this is a success code that tells a client the target holds the
  // substitute and not the source's value.
  EXPECT_EQ(Long(kPump + u".Status.WriteErrorID"), OPCDX_S_TARGET_SUBSTITUTED);

  // Overridden: the override value with quality 216, reported as such once written.
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_R8;
  value.dblVal = 9.5;
  // The override value is set before the flag, so it is there as soon as the override takes
  // effect.
  ASSERT_EQ(host.ClientWrite(kPump + u".Status.OverrideValue", value, 3), 1);
  ResubscribingWrite(u"Overridden", true);
  Send(4.5, 192);
  EXPECT_EQ(WrittenNumber(), 9.5);
  // 216 is 0xD8, the OPC quality "good, local override". The source's 4.5 was good as well, but
  // neither it nor its 192 reaches the target.
  EXPECT_EQ(WrittenQuality(), 216);
  host.AttachedItem(u"Tank.Level")->OnWriteComplete(1, 0);
  EXPECT_EQ(Long(kPump + u".Status.WriteErrorID"), OPCDX_S_TARGET_OVERRIDEN);
  // Lifted again so that the disconnected target below is tested without an override in force.
  ResubscribingWrite(u"Overridden", false);

  // A disconnected target is detached and written no more.
  WriteFlag(u"TargetItemConnected", false);
  EXPECT_FALSE(host.AttachedTargets().contains(u"Tank.Level"));
  EXPECT_EQ(Long(kPump + u".Status.WriteErrorID"), OPCDX_E_TARGET_ITEM_DISCONNECTED);
  // Compared by count, because a value left unchanged would not prove that no write took place.
  const int writes = host.Updates(kPump + u".Status.WriteValue");
  Send(5.5, 192);
  EXPECT_EQ(host.Updates(kPump + u".Status.WriteValue"), writes);

  VARIANT other;
  VariantInit(&other);
  other.vt = VT_BSTR;
  other.bstrVal = SysAllocString(u"x");
  // The state is the server's to report, so a client's write to it is turned down. The string
  // stays the test's own and is freed just after.
  EXPECT_LE(host.ClientWrite(kPump + u".Status.DXConnectionState", other, 4), 0) << "other items are refused";
  VariantClear(&other);
}

}  // namespace
}  // namespace nx::dx
