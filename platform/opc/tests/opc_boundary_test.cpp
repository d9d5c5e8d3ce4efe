// An OPC client and a server in one process, with the server activated as a local server:
// the client holds proxies, so the server's forced removal of a group and its shutdown
// behave as they would across processes.
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/com/persist_file.h"
#include "platform/com/stream.h"
#include "platform/opc/tests/fake_opc_server.h"
#include "platform/registry/registry.h"
#include "tests/support/com_test_support.h"

namespace {

using namespace std::chrono_literals;
using nx::com::ComObject;
using nx::com::ComPtr;
using nx::com::testing::ComScope;
using nx::com::testing::TemporaryRegistry;
using nx::opc::testing::CLSID_FakeOpcServer;
using nx::opc::testing::FakeServerFactory;

// The client's receiver for shutdown notices. It keeps the reasons in order of arrival and has no
// lock, since the test reads them after SendShutdownNotice has returned.
class ShutdownSink final : public ComObject<IOPCShutdown> {
 public:
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (object == nullptr) return E_POINTER;
    // One pointer answers both IIDs because the class has a single interface base, and that
    // interface begins with IUnknown's methods. For another IID, AnswerInterface is handed null.
    // The two sinks below answer in the same way.
    return nx::com::AnswerInterface(iid == IID_IUnknown || iid == IID_IOPCShutdown ? this : nullptr, object);
  }
  HRESULT ShutdownRequest(LPCWSTR reason) override {
    reasons.emplace_back(reason);
    return S_OK;
  }
  std::vector<std::u16string> reasons;
};

// Reads OPC DA 1.0 data streams through a stream over the medium, as a client does.
class StreamSink final : public ComObject<IAdviseSink> {
 public:
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (object == nullptr) return E_POINTER;
    return nx::com::AnswerInterface(iid == IID_IUnknown || iid == IID_IAdviseSink ? this : nullptr, object);
  }
  // The method returns nothing, so a notification it cannot use is dropped silently and shows up
  // in a test as an entry missing from texts.
  void OnDataChange(FORMATETC* format, STGMEDIUM* medium) override {
    if (format == nullptr || medium == nullptr || medium->tymed != TYMED_HGLOBAL) return;
    ComPtr<IStream> stream;
    // FALSE keeps the stream from freeing the global memory when it is released, because the block
    // belongs to the medium and not to this sink. The block count in the DA 1.0 test relies on
    // this.
    if (FAILED(CreateStreamOnHGlobal(medium->hGlobal, FALSE, stream.Receive()))) return;
    STATSTG stat{};
    // STATFLAG_NONAME leaves out the name string, which the caller would otherwise have to free;
    // just the size is needed.
    stream->Stat(&stat, STATFLAG_NONAME);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(stat.cbSize.QuadPart));
    ULONG read = 0;
    stream->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &read);
    nx::bytes::ByteReader in(bytes.data(), read);
    OPCGROUPHEADER header{};
    OPCITEMHEADER1 item{};
    // A single item header is read, straight after the group header, so a stream with several
    // items would yield its first one.
    if (!nx::opc::ReadGroupHeader(in, header) || !nx::opc::ReadItemHeader(in, item)) return;
    nx::bytes::ByteReader valueAt(bytes.data() + item.dwValueOffset,
                                  read - std::min<std::size_t>(read, item.dwValueOffset));
    VARIANT value;
    // Lengths are taken as counts of characters, not bytes, and must match what the server writes.
    // A value of a type other than VT_BSTR is read but leaves no record.
    if (nx::opc::ReadValue(valueAt, value, nx::opc::StringLength::Characters) == nx::opc::ValueRead::Ok &&
        value.vt == VT_BSTR) {
      // The three vectors grow together, so entries with the same index describe the same
      // notification.
      texts.emplace_back(value.bstrVal);
      groups.push_back(header.hClientGroup);
      qualities.push_back(item.wQuality);
    }
    VariantClear(&value);
  }
  void OnViewChange(DWORD, LONG) override {}
  void OnRename(IMoniker*) override {}
  void OnSave() override {}
  void OnClose() override {}

  std::vector<std::u16string> texts;
  std::vector<OPCHANDLE> groups;
  std::vector<WORD> qualities;
};

// Collects read completions, from whatever thread they come on.
class ReadCompletions final : public ComObject<IOPCDataCallback> {
 public:
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (object == nullptr) return E_POINTER;
    return nx::com::AnswerInterface(iid == IID_IUnknown || iid == IID_IOPCDataCallback ? this : nullptr, object);
  }
  HRESULT OnDataChange(DWORD, OPCHANDLE, HRESULT, HRESULT, DWORD, OPCHANDLE*, VARIANT*, WORD*, FILETIME*,
                       HRESULT*) override {
    return S_OK;
  }
  // Records just the transaction id, which is enough to tell which read completed and in what
  // order; values and errors are ignored.
  HRESULT OnReadComplete(DWORD transactionId, OPCHANDLE, HRESULT, HRESULT, DWORD, OPCHANDLE*, VARIANT*, WORD*,
                         FILETIME*, HRESULT*) override {
    std::lock_guard lock(m_mutex);
    m_transactions.push_back(transactionId);
    return S_OK;
  }
  HRESULT OnWriteComplete(DWORD, OPCHANDLE, HRESULT, DWORD, OPCHANDLE*, HRESULT*) override { return S_OK; }
  HRESULT OnCancelComplete(DWORD, OPCHANDLE) override { return S_OK; }

  // Returns a copy made under the lock, so a test can poll and compare it while another completion
  // is being added on a different thread.
  std::vector<DWORD> Transactions() {
    std::lock_guard lock(m_mutex);
    return m_transactions;
  }

 private:
  std::mutex m_mutex;
  std::vector<DWORD> m_transactions;
};

// Sets up the class object and its ProgID for each test, then offers Connect and AddGroup for the
// client's side. Tests call Connect first, as AddGroup uses server_ and factory_->last stands for
// the server it activated. The client's calls go through the interface pointers, while factory_
// reaches the server's own objects, counters and call plan directly.
class OpcBoundary : public ::testing::Test {
 protected:
  void SetUp() override {
    factory_ = ComPtr<FakeServerFactory>::Share(new FakeServerFactory);
    // Registered as a local server, the same context Connect asks for. REGCLS_MULTIPLEUSE lets one
    // registration serve repeated activations.
    ASSERT_EQ(
        CoRegisterClassObject(CLSID_FakeOpcServer, factory_.Get(), CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &cookie_),
        S_OK);
    OLECHAR clsid[kGuidStringLength];
    StringFromGUID2(CLSID_FakeOpcServer, clsid, kGuidStringLength);
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CLASSES_ROOT, u"Nx.FakeOpc.1\\CLSID", 0, nullptr, REG_OPTION_NON_VOLATILE,
                             KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    // The size is in bytes and takes in the terminating null, as REG_SZ data requires.
    RegSetValueEx(key, u"", 0, REG_SZ, reinterpret_cast<const BYTE*>(clsid), sizeof clsid);
    RegCloseKey(key);
  }
  void TearDown() override { CoRevokeClassObject(cookie_); }

  // Connects as the OPC DA client driver does: nine interfaces in one call.
  void Connect() {
    CLSID clsid{};
    ASSERT_EQ(CLSIDFromProgID(u"Nx.FakeOpc.1", &clsid), S_OK);
    const IID* asked[] = {&IID_IOPCServer,
                          &IID_IOPCCommon,
                          &IID_IConnectionPointContainer,
                          &IID_IOPCItemProperties,
                          &IID_IOPCBrowseServerAddressSpace,
                          &IID_IOPCServerPublicGroups,
                          &IID_IPersistFile,
                          &IID_IOPCBrowse,
                          &IID_IOPCItemIO};
    MULTI_QI results[9];
    // Each hr starts as S_OK, so the failures checked below must have been written by the call
    // itself.
    for (int i = 0; i < 9; ++i) results[i] = MULTI_QI{asked[i], nullptr, S_OK};
    // The call succeeds in part: the first three interfaces are supplied and the other six are
    // refused, which gives CO_S_NOTALLINTERFACES instead of S_OK.
    ASSERT_EQ(CoCreateInstanceEx(clsid, nullptr, CLSCTX_LOCAL_SERVER, nullptr, 9, results), CO_S_NOTALLINTERFACES);
    for (int i = 3; i < 9; ++i) {
      EXPECT_TRUE(FAILED(results[i].hr)) << i;
      EXPECT_EQ(results[i].pItf, nullptr) << i;
    }
    // Results come back in the order of asked, so each cast must match the IID at the same index.
    // Adopt takes over the reference the call already handed out; adding another would keep the
    // server from being destroyed when the client lets go.
    server_ = ComPtr<IOPCServer>::Adopt(static_cast<IOPCServer*>(results[0].pItf));
    common_ = ComPtr<IOPCCommon>::Adopt(static_cast<IOPCCommon*>(results[1].pItf));
    container_ = ComPtr<IConnectionPointContainer>::Adopt(static_cast<IConnectionPointContainer*>(results[2].pItf));
  }

  // Adds an active group with client handle 77, the handle the data stream test expects back. The
  // requested rate of 0 is revised to 10, hence OPC_S_UNSUPPORTEDRATE, which is a success code.
  // The checks are EXPECT because ASSERT cannot be used in a function that returns a value.
  ComPtr<IOPCGroupStateMgt> AddGroup(OPCHANDLE& serverGroup) {
    ComPtr<IUnknown> group;
    DWORD revised = 0;
    EXPECT_EQ(server_->AddGroup(u"Device1", TRUE, 0, 77, nullptr, nullptr, 0, &serverGroup, &revised, IID_IUnknown,
                                group.Receive()),
              OPC_S_UNSUPPORTEDRATE);
    EXPECT_EQ(revised, 10u);
    ComPtr<IOPCGroupStateMgt> state;
    EXPECT_EQ(group->QueryInterface(IID_IOPCGroupStateMgt, state.ReceiveVoid()), S_OK);
    return state;
  }

  // Members are destroyed in reverse order, so the interface pointers are released before
  // registry_ and com_ go. Keep com_ first.
  ComScope com_;
  TemporaryRegistry registry_;
  ComPtr<FakeServerFactory> factory_;
  DWORD cookie_ = 0;
  ComPtr<IOPCServer> server_;
  ComPtr<IOPCCommon> common_;
  ComPtr<IConnectionPointContainer> container_;
};

TEST_F(OpcBoundary, ShutdownNoticeReachesTheClientAndTheServerCutsItOff) {
  Connect();
  ComPtr<IConnectionPoint> point;
  ASSERT_EQ(container_->FindConnectionPoint(IID_IOPCShutdown, point.Receive()), S_OK);
  auto sink = ComPtr<ShutdownSink>::Share(new ShutdownSink);
  DWORD cookie = 0;
  ASSERT_EQ(point->Advise(sink.Get(), &cookie), S_OK);
  // The connection point takes one sink at a time, so a second Advise is refused even for the same
  // sink.
  EXPECT_EQ(point->Advise(sink.Get(), &cookie), CONNECT_E_ADVISELIMIT);
  ASSERT_EQ(common_->SetClientName(u"driver"), S_OK);
  EXPECT_EQ(factory_->last->clientName, u"driver");

  OPCHANDLE serverGroup = 0;
  auto group = AddGroup(serverGroup);
  factory_->last->SendShutdownNotice();
  EXPECT_EQ(sink->reasons, std::vector<std::u16string>{u"Server is shutting down"});

  // The server's shutdown: it cuts off its groups and itself, as its own code sees them.
  CoDisconnectObject(static_cast<IOPCGroupStateMgt*>(factory_->last->Group(serverGroup).Get()), 0);
  CoDisconnectObject(static_cast<IOPCServer*>(factory_->last), 0);
  point.Reset();  // the client's connection point keeps the server alive, as a stub would
  EXPECT_EQ(factory_->counters.serversDestroyed, 1);
  EXPECT_EQ(factory_->counters.groupsDestroyed, 1);

  // The client still holds its pointers, but calls through them now fail with RPC_E_DISCONNECTED,
  // on the server's two interfaces and on the group alike.
  OPCSERVERSTATUS* status = nullptr;
  EXPECT_EQ(server_->GetStatus(&status), RPC_E_DISCONNECTED);
  EXPECT_EQ(common_->SetClientName(u"again"), RPC_E_DISCONNECTED);
  EXPECT_EQ(group->SetName(u"renamed"), RPC_E_DISCONNECTED);
}

TEST_F(OpcBoundary, AForcedRemovalCutsTheClientsGroupOff) {
  Connect();
  OPCHANDLE kept = 0;
  OPCHANDLE forced = 0;
  // Both groups are added under the same name, so the server handles tell them apart.
  auto keptGroup = AddGroup(kept);
  auto forcedGroup = AddGroup(forced);
  ASSERT_EQ(forcedGroup->SetName(u"Renamed"), S_OK);

  // Forced removal destroys the group although forcedGroup still refers to it, and leaves the
  // other group working.
  ASSERT_EQ(server_->RemoveGroup(forced, TRUE), S_OK);
  EXPECT_EQ(factory_->counters.groupsDestroyed, 1);
  EXPECT_EQ(forcedGroup->SetName(u"Again"), RPC_E_DISCONNECTED);
  EXPECT_EQ(keptGroup->SetName(u"Still"), S_OK);

  OPCSERVERSTATUS* status = nullptr;
  ASSERT_EQ(server_->GetStatus(&status), S_OK);
  EXPECT_EQ(status->dwGroupCount, 1u);
  CoTaskMemFree(status);

  // Without force, the group leaves the server but lives on until the client's last reference
  // goes: the count stays at 1 here and reaches 2 after Reset.
  ASSERT_EQ(server_->RemoveGroup(kept, FALSE), S_OK);
  EXPECT_EQ(factory_->counters.groupsDestroyed, 1);  // the client still holds it
  keptGroup.Reset();
  EXPECT_EQ(factory_->counters.groupsDestroyed, 2);
}

TEST_F(OpcBoundary, Da10DataStreamsTravelInGlobalMemory) {
  Connect();
  OPCHANDLE serverGroup = 0;
  auto group = AddGroup(serverGroup);
  ComPtr<IDataObject> data;
  ASSERT_EQ(group->QueryInterface(IID_IDataObject, data.ReceiveVoid()), S_OK);

  const UINT timed = RegisterClipboardFormatW(nx::opc::kFormatDataTime);
  ASSERT_NE(timed, 0u);
  // Format names are compared without regard to case, so this spelling gives the same number.
  EXPECT_EQ(RegisterClipboardFormatW(u"opcstmformatdatatime"), timed);  // one table for the process
  FORMATETC format{static_cast<CLIPFORMAT>(timed), nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  auto sink = ComPtr<StreamSink>::Share(new StreamSink);
  DWORD connection = 0;
  ASSERT_EQ(data->DAdvise(&format, 0, sink.Get(), &connection), S_OK);
  EXPECT_EQ(connection, timed);
  // Same format number, but a medium other than global memory, which the server must refuse.
  FORMATETC wrong = format;
  wrong.tymed = TYMED_ISTREAM;
  EXPECT_EQ(data->DAdvise(&wrong, 0, sink.Get(), &connection), DV_E_FORMATETC);

  // Taken after the subscription, so the comparison below covers just the blocks used to send the
  // value.
  const std::size_t blocks = nx::com::GlobalMemory().BlocksInUse();
  VARIANT value;
  value.vt = VT_BSTR;
  value.bstrVal = SysAllocString(u"abc");
  factory_->last->Group(serverGroup)->SendTimedValue(5, value, OPC_QUALITY_GOOD);
  VariantClear(&value);
  // Checked without waiting: the notification has to arrive before SendTimedValue returns.
  EXPECT_EQ(sink->texts, std::vector<std::u16string>{u"abc"});
  EXPECT_EQ(sink->groups, std::vector<OPCHANDLE>{77});
  EXPECT_EQ(sink->qualities, std::vector<WORD>{OPC_QUALITY_GOOD});
  EXPECT_EQ(nx::com::GlobalMemory().BlocksInUse(), blocks);
  ASSERT_EQ(data->DUnadvise(connection), S_OK);
}

// The cues the server's call plan gives, as the client meets them through the boundary: a
// failing GetStatus, a hung one that returns once released, a refused item, a data change
// that never comes and one that comes late.
TEST_F(OpcBoundary, PlannedFaultsReachTheClientThroughTheBoundary) {
  using nx::sim::CallFaultKind;
  Connect();
  nx::sim::CallSite& calls = factory_->calls;
  // The numbers select the nth call under a name. AddItem is counted per item, not per AddItems
  // call, so its second entry hits the second definition of one request.
  calls.SetPlan(nx::sim::CallPlan()
                    .On("GetStatus", 1, {.kind = CallFaultKind::Result, .result = E_FAIL})
                    .On("GetStatus", 2, {.kind = CallFaultKind::Hang})
                    .On("AddItem", 2, {.kind = CallFaultKind::Result, .result = OPC_E_UNKNOWNITEMID})
                    .On("OnDataChange", 1, {.kind = CallFaultKind::NoCallback})
                    .On("OnDataChange", 2, {.kind = CallFaultKind::LateCallback, .ms = 100}));

  OPCSERVERSTATUS* status = nullptr;
  EXPECT_EQ(server_->GetStatus(&status), E_FAIL);
  // The hung GetStatus blocks this thread, so another one has to release it, and must be started
  // before the call.
  std::thread releaser([&] {
    if (calls.WaitForHung("GetStatus", 1)) calls.Release("GetStatus");
  });
  ASSERT_EQ(server_->GetStatus(&status), S_OK) << "once released";
  releaser.join();
  CoTaskMemFree(status);

  OPCHANDLE serverGroup = 0;
  auto group = AddGroup(serverGroup);
  ComPtr<IOPCItemMgt> items;
  ASSERT_EQ(group->QueryInterface(IID_IOPCItemMgt, items.ReceiveVoid()), S_OK);
  std::u16string level = u"Tank.Level";
  std::u16string missing = u"Tank.Missing";
  OPCITEMDEF definitions[2] = {{nullptr, level.data(), TRUE, 1, 0, nullptr, VT_EMPTY, 0},
                               {nullptr, missing.data(), TRUE, 2, 0, nullptr, VT_EMPTY, 0}};
  OPCITEMRESULT* results = nullptr;
  HRESULT* errors = nullptr;
  // S_FALSE means that some items failed. Both arrays still come back with an entry per item, and
  // the client frees them.
  ASSERT_EQ(items->AddItems(2, definitions, &results, &errors), S_FALSE);
  EXPECT_EQ(errors[0], S_OK);
  EXPECT_NE(results[0].hServer, 0u);
  EXPECT_EQ(errors[1], OPC_E_UNKNOWNITEMID);
  CoTaskMemFree(results);
  CoTaskMemFree(errors);

  ComPtr<IDataObject> data;
  ASSERT_EQ(group->QueryInterface(IID_IDataObject, data.ReceiveVoid()), S_OK);
  FORMATETC format{static_cast<CLIPFORMAT>(RegisterClipboardFormatW(nx::opc::kFormatDataTime)), nullptr,
                   DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  auto sink = ComPtr<StreamSink>::Share(new StreamSink);
  DWORD connection = 0;
  ASSERT_EQ(data->DAdvise(&format, 0, sink.Get(), &connection), S_OK);
  // The first text meets the NoCallback entry and the second the LateCallback one.
  for (const char16_t* text : {u"never", u"late"}) {
    VARIANT value;
    value.vt = VT_BSTR;
    value.bstrVal = SysAllocString(text);
    const auto sent = std::chrono::steady_clock::now();
    factory_->last->Group(serverGroup)->SendTimedValue(5, value, OPC_QUALITY_GOOD);
    VariantClear(&value);
    if (text == std::u16string_view(u"late")) {
      // The clock is read after the send returns, so the delay is spent inside the call and texts
      // can be checked without polling.
      EXPECT_GE(std::chrono::steady_clock::now() - sent, 100ms);
    }
  }
  EXPECT_EQ(sink->texts, std::vector<std::u16string>{u"late"});
  ASSERT_EQ(data->DUnadvise(connection), S_OK);

  EXPECT_EQ(calls.Count("GetStatus"), 2u);
  EXPECT_NE(calls.Dump().find("AddItem Tank.Missing  [result"), std::string::npos) << calls.Dump();
}

TEST_F(OpcBoundary, ReadCompletionsComeAtOnceLateOrNeverAsPlanned) {
  using nx::sim::CallFaultKind;
  Connect();
  factory_->calls.SetPlan(nx::sim::CallPlan()
                              .On("Read", 2, {.kind = CallFaultKind::NoCallback})
                              .On("Read", 3, {.kind = CallFaultKind::LateCallback, .ms = 150})
                              .On("Read", 4, {.kind = CallFaultKind::Result, .result = E_FAIL}));
  OPCHANDLE serverGroup = 0;
  auto group = AddGroup(serverGroup);
  ComPtr<IConnectionPointContainer> container;
  ASSERT_EQ(group->QueryInterface(IID_IConnectionPointContainer, container.ReceiveVoid()), S_OK);
  ComPtr<IConnectionPoint> point;
  ASSERT_EQ(container->FindConnectionPoint(IID_IOPCDataCallback, point.Receive()), S_OK);
  auto completions = ComPtr<ReadCompletions>::Share(new ReadCompletions);
  DWORD cookie = 0;
  ASSERT_EQ(point->Advise(completions.Get(), &cookie), S_OK);
  ComPtr<IOPCAsyncIO2> io;
  ASSERT_EQ(group->QueryInterface(IID_IOPCAsyncIO2, io.ReceiveVoid()), S_OK);

  OPCHANDLE item = 1;
  // errors starts as null, so freeing it is harmless when a refused read leaves it unset.
  const auto read = [&](DWORD transaction) {
    DWORD cancel = 0;
    HRESULT* errors = nullptr;
    const HRESULT result = io->Read(1, &item, transaction, &cancel, &errors);
    CoTaskMemFree(errors);
    return result;
  };
  // Read before the first call, so the planned 150 ms of the third read falls wholly within the
  // time measured below.
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(read(11), S_OK);
  EXPECT_EQ(read(12), S_OK) << "accepted, never completed";
  EXPECT_EQ(read(13), S_OK) << "accepted, completed late";
  EXPECT_EQ(read(14), E_FAIL);
  // Read 11 has completed by now, while 13 is still pending; 14 was refused and gets no
  // completion.
  EXPECT_EQ(completions->Transactions(), std::vector<DWORD>{11});
  const auto deadline = start + 5s;
  // Polls until a second completion arrives, with a limit of five seconds so that a lost one fails
  // the test instead of hanging it.
  while (completions->Transactions().size() < 2 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(5ms);
  }
  EXPECT_GE(std::chrono::steady_clock::now() - start, 150ms);
  EXPECT_EQ(completions->Transactions(), (std::vector<DWORD>{11, 13}));
  EXPECT_EQ(point->Unadvise(cookie), S_OK);
}

}  // namespace
