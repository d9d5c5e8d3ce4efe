// A source server's OPC DA client: its worker connects to the server of its URL, subscribes
// the source items of its DX connections in one group per update rate and deadband, pings
// the server, reconnects, and hands the values that arrive to the connections.
//
// Configuration calls and client writes only queue connections (under the master lock);
// the worker takes the queues under that lock and makes its OPC calls after releasing it,
// so that a server that hangs stops its own worker only.
#include "plugins/dx/source_client.h"

#include <map>
#include <mutex>
#include <vector>

#include "platform/com/apartment.h"
#include "platform/com/class_registry.h"
#include "platform/com/com_object.h"
#include "platform/com/com_ptr.h"
#include "platform/com/connection_points.h"
#include "platform/com/data_object.h"
#include "platform/com/hglobal.h"
#include "platform/com/task_memory.h"
#include "platform/opc/da10_formats.h"
#include "platform/opc/da10_stream.h"
#include "platform/opc/opc_common.h"
#include "platform/opc/opc_da.h"
#include "platform/opc/opc_errors.h"
#include "platform/sync/paced_thread.h"
#include "platform/ui/clipboard_formats.h"
#include "platform/win/computer_name.h"
#include "plugins/dx/connection.h"
#include "plugins/dx/server_url.h"
#include "plugins/dx/source_server.h"

namespace nx::dx {
namespace {

using nx::com::AnswerInterface;
using nx::com::ComObject;
using nx::com::ComPtr;

// The pace of the worker. Pass() also counts time in these steps, so the ping counter and the
// reconnect delay measure passes of 250 ms, not clock time.
constexpr DWORD kPassMs = 250;
// The wait after a server's shutdown notice: counted in steps of 250, 239 passes only count down
// and the 240th may connect.
constexpr DWORD kShutdownDelayMs = 60000;
constexpr DWORD kMinimumPingMs = 2000;

// Handed to the connection's SetState. kNotConnected goes with a missing server or a removed item,
// kSubscriptionFailed with a group or an item that the server did not accept.
enum State { kOperational = 2, kNotConnected = 4, kSubscriptionFailed = 5 };

FILETIME Now() {
  FILETIME now{};
  GetSystemTimeAsFileTime(&now);
  return now;
}

// Receives the server's shutdown notice on a COM thread and only passes it on; the worker does the
// disconnecting in a later step of its own. The weak pointer keeps a server that still holds the
// sink from keeping the node alive.
class ShutdownSink final : public ComObject<IOPCShutdown> {
 public:
  explicit ShutdownSink(std::weak_ptr<CSourceServerNode> server) : m_server(std::move(server)) {}
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (object == nullptr) return E_INVALIDARG;
    return AnswerInterface(iid == IID_IUnknown || iid == IID_IOPCShutdown ? this : nullptr, object);
  }
  HRESULT ShutdownRequest(LPCWSTR) override {
    if (const auto server = m_server.lock()) server->OnShutdownRequest();
    return S_OK;
  }

 private:
  std::weak_ptr<CSourceServerNode> m_server;
};

// Receives OPC DA 2.0 data changes for all groups of one source server. The client handle alone
// picks the connection, so the sink needs no group state.
class DataCallbackSink final : public ComObject<IOPCDataCallback> {
 public:
  explicit DataCallbackSink(std::weak_ptr<CSourceServerNode> server) : m_server(std::move(server)) {}
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (object == nullptr) return E_INVALIDARG;
    return AnswerInterface(iid == IID_IUnknown || iid == IID_IOPCDataCallback ? this : nullptr, object);
  }
  HRESULT OnDataChange(DWORD, OPCHANDLE group, HRESULT, HRESULT, DWORD count, OPCHANDLE* clients, VARIANT* values,
                       WORD* qualities, FILETIME* times, HRESULT* errors) override {
    // The arrays run in parallel with `count` entries each, so one missing array refuses the whole
    // call before anything is delivered.
    if (group == 0 || count == 0 || clients == nullptr || values == nullptr || qualities == nullptr ||
        times == nullptr || errors == nullptr) {
      return E_INVALIDARG;
    }
    const auto server = m_server.lock();
    // The node is already gone: the values have no receiver, and the server is told nothing of it.
    if (server == nullptr) return S_OK;
    for (DWORD index = 0; index < count; ++index)
      server->Deliver(clients[index], values[index], times[index], qualities[index]);
    return S_OK;
  }
  HRESULT OnReadComplete(DWORD, OPCHANDLE, HRESULT, HRESULT, DWORD, OPCHANDLE*, VARIANT*, WORD*, FILETIME*,
                         HRESULT*) override {
    return E_FAIL;
  }
  HRESULT OnWriteComplete(DWORD, OPCHANDLE, HRESULT, DWORD, OPCHANDLE*, HRESULT*) override { return E_FAIL; }
  HRESULT OnCancelComplete(DWORD, OPCHANDLE) override { return E_FAIL; }

 private:
  std::weak_ptr<CSourceServerNode> m_server;
};

// The OPC DA 1.0 counterpart of DataCallbackSink, used for groups without a working data callback.
// Values arrive as one memory block, which ReadDataStream takes apart before they go through the
// same Deliver.
class AdviseSink final : public ComObject<IAdviseSink> {
 public:
  explicit AdviseSink(std::weak_ptr<CSourceServerNode> server) : m_server(std::move(server)) {}
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (object == nullptr) return E_INVALIDARG;
    return AnswerInterface(iid == IID_IUnknown || iid == IID_IAdviseSink ? this : nullptr, object);
  }
  void OnDataChange(FORMATETC* format, STGMEDIUM* medium) override {
    if (format == nullptr || medium == nullptr) return;
    // Enough that one of the two names global memory; the handle itself is tested on the next
    // line.
    if (format->tymed != TYMED_HGLOBAL && medium->tymed != TYMED_HGLOBAL) return;
    if (format->cfFormat != DataTimeFormat() || medium->hGlobal == nullptr) return;
    const auto server = m_server.lock();
    if (server == nullptr) return;
    // The block is only locked for reading and not freed here, because the medium belongs to the
    // caller of an advise sink.
    const auto* bytes = static_cast<const std::uint8_t*>(GlobalLock(medium->hGlobal));
    if (bytes == nullptr) return;
    ReadDataStream({bytes, GlobalSize(medium->hGlobal)},
                   [&](OPCHANDLE client, const VARIANT& value, const FILETIME& time, WORD quality) {
                     server->Deliver(client, value, time, quality);
                   });
    GlobalUnlock(medium->hGlobal);
  }
  void OnViewChange(DWORD, LONG) override {}
  void OnRename(IMoniker*) override {}
  void OnSave() override {}
  void OnClose() override {}

 private:
  std::weak_ptr<CSourceServerNode> m_server;
};

}  // namespace

// Registered once, on the first call. MakeGroup asks for data in this format and AdviseSink
// compares against it, so both must use this one function.
UINT DataTimeFormat() {
  static const UINT format = RegisterClipboardFormatW(nx::opc::kFormatDataTime);
  return format;
}

// Walks the item headers, which follow the group header at a fixed stride, and reads each value at
// the offset its header names, counted from the start of the block. A header that does not fit
// ends the walk; a bad value costs only its own item.
void ReadDataStream(std::span<const std::uint8_t> block, const StreamValue& deliver) {
  using namespace nx::opc;
  nx::bytes::ByteReader in(block);
  OPCGROUPHEADER group{};
  if (!ReadGroupHeader(in, group)) return;
  for (DWORD index = 0; index < group.dwItemCount; ++index) {
    // Every offset is checked against the block before it is read.
    const std::size_t at = kGroupHeaderSize + kItemHeaderWithTimeSize * static_cast<std::size_t>(index);
    if (at + kItemHeaderWithTimeSize > block.size()) return;
    nx::bytes::ByteReader header(block.subspan(at));
    OPCITEMHEADER1 item{};
    if (!ReadItemHeader(header, item)) return;
    // In a block of 200 bytes an offset of 200 skips the item, while 199 leaves one byte for
    // ReadValue to judge.
    if (item.dwValueOffset >= block.size()) continue;
    nx::bytes::ByteReader image(block.subspan(item.dwValueOffset));
    VARIANT value;
    VariantInit(&value);
    const bool read = ReadValue(image, value, StringLength::Characters) == ValueRead::Ok;
    // Scalars pass as they are; an array must have its data and at most two dimensions.
    const bool fits = read && ((value.vt & VT_ARRAY) == 0 || (value.parray != nullptr && value.parray->cDims <= 2));
    if (fits) deliver(item.hClient, value, item.ftTimeStampItem, item.wQuality);
    // Runs for refused values as well. The value is gone after this, so `deliver` must copy what
    // it wants to keep.
    VariantClear(&value);
  }
}

// One group on the OPC server: the connections of one update rate and deadband.
struct SourceGroup {
  // An item waiting for the next Tick. A server handle of 0 means the server has not accepted the
  // item, so there is nothing to remove there.
  struct Pending {
    std::shared_ptr<CDXConnectionNode> connection;
    OPCHANDLE client = 0;
    OPCHANDLE serverItem = 0;
  };

  CString name;
  // The group's own reference, so that the destructor can still call RemoveGroup after the client
  // has let go of its pointer.
  ComPtr<IOPCServer> server;
  ComPtr<IOPCItemMgt> items;
  ComPtr<IConnectionPoint> callbackPoint;
  DWORD callbackCookie = 0;
  ComPtr<IDataObject> dataObject;
  DWORD adviseConnection = 0;
  OPCHANDLE serverHandle = 0;
  // The rate the server granted in AddGroup, which may differ from the one asked for; ping time
  // and the reported actual rate come from it.
  DWORD revisedRate = 0;
  // How many attached connections use the group. Unsubscribe drops the group when this reaches 0.
  int links = 0;
  std::vector<Pending> toAdd;
  std::vector<Pending> toRemove;

  // Ends the data flow first, then releases the group's interfaces, and only then removes the
  // group by force. A null `server` marks a group that was not created on the server, and skips
  // the removal.
  ~SourceGroup() {
    if (callbackPoint) callbackPoint->Unadvise(callbackCookie);
    if (dataObject) dataObject->DUnadvise(adviseConnection);
    items.Reset();
    callbackPoint.Reset();
    dataObject.Reset();
    if (server) server->RemoveGroup(serverHandle, TRUE);
  }
};

// What the worker holds, and the client handles that the data callbacks resolve.
struct SourceClient {
  // The worker's record of one connection. `group` is null while the connection is not subscribed,
  // and `serverItem` is 0 until AddItems has accepted the item.
  struct Attached {
    std::shared_ptr<CDXConnectionNode> connection;
    OPCHANDLE client = 0;
    std::shared_ptr<SourceGroup> group;
    OPCHANDLE serverItem = 0;
  };

  explicit SourceClient(CSourceServerNode& owner) : self(owner) {}

  CSourceServerNode& self;
  CLSID ownClsid{};
  // Stopping waits for a pass however long its OPC calls take: the pass goes on using the
  // source server and this client once the call returns.
  nx::sync::PacedThread worker{kPassMs, INFINITE};
  ComPtr<IOPCServer> opc;
  // The shutdown sink's advice, taken back when the client lets the server go.
  ComPtr<IConnectionPoint> shutdownPoint;
  DWORD shutdownCookie = 0;
  // True when the URL names the class of the server that hosts this plug-in. A shutdown notice
  // then ends the work for good instead of starting a wait.
  bool isThisServer = false;
  // Once set, new attachments and subscriptions are left in their queues, while removals are still
  // carried out.
  bool stopping = false;
  bool comEntered = false;
  DWORD pingCounter = 0;
  DWORD reconnectDelay = 0;
  OPCHANDLE lastClient = 0;
  OPCHANDLE lastGroup = 0;
  std::map<CString, std::shared_ptr<SourceGroup>> groups;
  // Used by the worker without a lock; StopWorker touches it only after the worker has stopped.
  // The entry holds the connection, so the address used as key cannot be reused while it is here.
  std::map<const CDXConnectionNode*, Attached> attached;
  // Guards `handles` alone, which the data callbacks read on other threads while the worker
  // attaches and detaches.
  nx::sync::OrderedMutex handlesLock{nx::sync::LockLevel::kDxSourceQueue};
  std::map<OPCHANDLE, std::weak_ptr<CDXConnectionNode>> handles;

  bool Connected() const { return static_cast<bool>(opc); }
  // The wish, not the state: the item says whether a connection is wanted, and Connected() whether
  // there is one.
  bool WantsConnection() const { return self.m_items[CSourceServerNode::kConnected].Bool(); }

  void NotConnected(const std::shared_ptr<CDXConnectionNode>& connection) {
    connection->SetState(kNotConnected);
    connection->SetSourceError(OPCDX_E_SOURCE_SERVER_NOT_CONNECTED);
  }
  void SubscriptionFailed(const std::shared_ptr<CDXConnectionNode>& connection) {
    connection->SetState(kSubscriptionFailed);
    connection->SetSourceError(OPCDX_E_SUBSCRIPTION_FAULT);
  }

  void FailureBookkeeping() {
    const FILETIME now = Now();
    {
      // Held for the field only. The item setters below take a lock of their own and call the
      // host, so they stay outside.
      const std::scoped_lock lock(self.m_lock);
      self.m_lastConnectFailTime = now;
    }
    self.m_items[CSourceServerNode::kErrorId].SetLong(OPCDX_E_SOURCE_SERVER_NOT_CONNECTED);
    self.m_items[CSourceServerNode::kConnectFailCount].SetDWord(
        self.m_items[CSourceServerNode::kConnectFailCount].DWord() + 1);
    self.m_items[CSourceServerNode::kLastConnectFailTime].SetTime(now);
  }

  // Creates the server object of the URL, asks it for IOPCServer, subscribes to its shutdown
  // notice and publishes the outcome in the status items. It subscribes no source items: when it
  // returns true, Pass queues the attached connections for that.
  bool Connect() {
    self.m_items[CSourceServerNode::kConnectStatus].SetText(u"connecting");
    self.UpdateStatusXml();
    // Kept as text so that the end of this method can tell whether the URL changed during the slow
    // calls in between.
    const CString urlText = self.m_items[CSourceServerNode::kServerUrl].Text();
    const ServerUrl url = ReadServerUrl(urlText, CString(nx::win::ComputerName().c_str()));
    ComPtr<IUnknown> created;
    HRESULT made = E_FAIL;
    if (url.local) {
      made = CoCreateInstance(url.clsid, nullptr, CLSCTX_ALL, IID_IUnknown, created.ReceiveVoid());
      isThisServer = url.clsid == ownClsid;
    } else {
      // COSERVERINFO wants a writable string, so the name is copied and its buffer lent until
      // ReleaseBuffer.
      CString host = url.host;
      COSERVERINFO info{0, host.GetBuffer(host.GetLength()), nullptr, 0};
      MULTI_QI request{&IID_IUnknown, nullptr, S_OK};
      made = CoCreateInstanceEx(url.clsid, nullptr, CLSCTX_REMOTE_SERVER, &info, 1, &request);
      host.ReleaseBuffer();
      if (SUCCEEDED(made) && SUCCEEDED(request.hr)) created = ComPtr<IUnknown>::Adopt(request.pItf);
      // The call and the single interface asked for report separately; a failure of the interface
      // must count as a failure of the whole.
      if (SUCCEEDED(made) && FAILED(request.hr)) made = request.hr;
    }
    if (FAILED(made) || !created) {
      self.m_items[CSourceServerNode::kConnectStatus].SetText(u"failed");
      FailureBookkeeping();
      self.UpdateStatusXml();
      for (auto& [key, entry] : attached) entry.connection->SetSourceError(OPCDX_E_SOURCE_SERVER_NOT_CONNECTED);
      return false;
    }
    created->QueryInterface(IID_IOPCServer, opc.ReceiveVoid());
    if (opc) {
      ComPtr<IConnectionPointContainer> container;
      if (SUCCEEDED(opc->QueryInterface(IID_IConnectionPointContainer, container.ReceiveVoid())) &&
          SUCCEEDED(container->FindConnectionPoint(IID_IOPCShutdown, shutdownPoint.Receive()))) {
        auto sink = ComPtr<ShutdownSink>::Share(new ShutdownSink(self.weak_from_this()));
        // The notice is optional: a server without it stays connected. Resetting the point here
        // keeps ReleaseServer from calling Unadvise with a cookie that was not given.
        if (FAILED(shutdownPoint->Advise(sink.Get(), &shutdownCookie))) shutdownPoint.Reset();
      }
      const FILETIME now = Now();
      {
        const std::scoped_lock lock(self.m_lock);
        self.m_lastConnectTime = now;
      }
      self.m_items[CSourceServerNode::kConnectStatus].SetText(u"connected");
      self.m_items[CSourceServerNode::kErrorId].SetLong(0);
      self.m_items[CSourceServerNode::kLastConnectTime].SetTime(now);
    } else {
      self.m_items[CSourceServerNode::kConnectStatus].SetText(u"failed");
      FailureBookkeeping();
      for (auto& [key, entry] : attached) NotConnected(entry.connection);
    }
    // Set before the URL is read again, so a change made up to this point is caught by the
    // comparison below.
    self.m_opcConnected = Connected();
    // A URL changed while this connect ran found the server not connected yet: it connects
    // again to the new one.
    if (Connected() && self.m_items[CSourceServerNode::kServerUrl].Text().CompareNoCase(urlText) != 0) {
      self.m_reconnectRequested = true;
    }
    self.UpdateStatusXml();
    return Connected();
  }

  // Clearing the map does not yet end groups that attached entries still hold. Both callers
  // therefore reset each entry's group afterwards, and the last reference runs the group's
  // destructor.
  void ReleaseServer() {
    groups.clear();
    if (shutdownPoint) shutdownPoint->Unadvise(shutdownCookie);
    shutdownPoint.Reset();
    opc.Reset();
    self.m_opcConnected = false;
  }

  // The deliberate way out, for a connection no longer wanted, a new URL, a shutdown or the end of
  // the worker. The attached entries stay, without group and server item, so that a later connect
  // can subscribe them again.
  void Disconnect() {
    ReleaseServer();
    for (auto& [key, entry] : attached) {
      entry.group.reset();
      entry.serverItem = 0;
    }
    self.m_items[CSourceServerNode::kConnectStatus].SetText(u"disconnected");
    self.m_items[CSourceServerNode::kErrorId].SetLong(OPCDX_E_SOURCE_SERVER_NOT_CONNECTED);
    self.UpdateStatusXml();
    for (auto& [key, entry] : attached) NotConnected(entry.connection);
  }

  // The way out after a failed ping. Pending reconnect and shutdown requests are dropped with the
  // connection they were meant for, and the error tells of a timeout.
  void LoseConnection() {
    ReleaseServer();
    self.m_reconnectRequested = false;
    self.m_shutdownRequested = false;
    self.m_items[CSourceServerNode::kConnectStatus].SetText(u"disconnected");
    self.m_items[CSourceServerNode::kErrorId].SetLong(OPCDX_E_SOURCE_SERVER_TIMEOUT);
    self.UpdateStatusXml();
    for (auto& [key, entry] : attached) {
      entry.group.reset();
      entry.serverItem = 0;
      NotConnected(entry.connection);
    }
  }

  bool Ping() {
    OPCSERVERSTATUS* status = nullptr;
    const HRESULT result = opc->GetStatus(&status);
    if (status != nullptr) {
      // The server allocated both the structure and the string inside it, and both are the
      // caller's to free; the string goes first, while its pointer can still be read.
      CoTaskMemFree(status->szVendorInfo);
      CoTaskMemFree(status);
    }
    return SUCCEEDED(result);
  }

  void UpdatePingTime() {
    DWORD smallest = 0xFFFFFFFF;
    for (const auto& [name, group] : groups) smallest = std::min(smallest, group->revisedRate);
    // Three times the fastest granted rate, but at least two seconds: 500 gives 1500 and is raised
    // to 2000, while 1000 gives 3000. Without groups the value stays at 0xFFFFFFFF, which puts the
    // next ping far off.
    const DWORD ping = smallest == 0xFFFFFFFF ? smallest : std::max(smallest * 3, kMinimumPingMs);
    self.m_items[CSourceServerNode::kPingTime].SetDWord(ping);
  }

  // Creates an active group on the server and connects its data flow, by callback if possible and
  // by data stream otherwise. Returns null only when the server refuses the group; a missing item
  // interface is left for Subscribe to find.
  std::shared_ptr<SourceGroup> MakeGroup(const CString& name, DWORD rate, float deadband) {
    auto group = std::make_shared<SourceGroup>();
    group->name = name;
    group->server = opc;
    ComPtr<IUnknown> made;
    FLOAT percent = deadband;
    if (FAILED(opc->AddGroup(name, TRUE, rate, ++lastGroup, nullptr, &percent, 0, &group->serverHandle,
                             &group->revisedRate, IID_IUnknown, made.Receive())) ||
        !made) {
      // Keeps the destructor from removing a group that was not made.
      group->server.Reset();
      return nullptr;
    }
    made->QueryInterface(IID_IOPCItemMgt, group->items.ReceiveVoid());
    ComPtr<IConnectionPointContainer> container;
    if (SUCCEEDED(made->QueryInterface(IID_IConnectionPointContainer, container.ReceiveVoid())) &&
        SUCCEEDED(container->FindConnectionPoint(IID_IOPCDataCallback, group->callbackPoint.Receive()))) {
      auto sink = ComPtr<DataCallbackSink>::Share(new DataCallbackSink(self.weak_from_this()));
      // Dropping the point has two effects: the destructor does not unadvise it, and the data
      // stream below gets its turn.
      if (FAILED(group->callbackPoint->Advise(sink.Get(), &group->callbackCookie))) group->callbackPoint.Reset();
    }
    // Without the callback point the group streams OPC DA 1.0 data.
    if (!group->callbackPoint && SUCCEEDED(made->QueryInterface(IID_IDataObject, group->dataObject.ReceiveVoid()))) {
      FORMATETC format{static_cast<CLIPFORMAT>(DataTimeFormat()), nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
      auto sink = ComPtr<AdviseSink>::Share(new AdviseSink(self.weak_from_this()));
      if (FAILED(group->dataObject->DAdvise(&format, 0, sink.Get(), &group->adviseConnection))) {
        group->dataObject.Reset();
      }
    }
    return group;
  }

  // Links the connection to the group of its rate and deadband and queues its item.
  void Subscribe(Attached& entry) {
    if (!entry.connection->GetItem(CDXConnectionNode::kSourceItemConnected).Bool()) {
      entry.group.reset();
      return;
    }
    if (!Connected()) {
      NotConnected(entry.connection);
      return;
    }
    const DWORD rate = entry.connection->GetItem(CDXConnectionNode::kUpdateRate).DWord();
    const nx::com::OwnedVariant deadband = entry.connection->GetItem(CDXConnectionNode::kDeadband).Value();
    // A deadband that is empty or of another type counts as 0.
    const float percent = deadband.Get().vt == VT_R4 ? deadband.Get().fltVal : 0.0f;
    CString name;
    // The name is the key by which connections share a group. Rate 1000 with deadband 0.5 gives
    // "Group_1000_0.500000", and each connection with these two values lands there.
    name.Format(u"Group_%d_%f", static_cast<int>(rate), static_cast<double>(percent));
    std::shared_ptr<SourceGroup>& group = groups[name];
    if (group == nullptr) {
      group = MakeGroup(name, rate, percent);
      if (group == nullptr) {
        // The lookup above has already made an empty entry under this name; it must go, because
        // UpdatePingTime and TickAll follow the pointer of each entry.
        groups.erase(name);
        SubscriptionFailed(entry.connection);
        return;
      }
      UpdatePingTime();
    }
    if (!group->items) {
      SubscriptionFailed(entry.connection);
      return;
    }
    entry.group = group;
    ++group->links;
    // The server hears of the item at the next Tick, so connections subscribed in one pass go out
    // in one AddItems call per group.
    group->toAdd.push_back({entry.connection, entry.client, 0});
  }

  void Unsubscribe(Attached& entry) {
    // Taking the group out of the entry makes a repeated call do nothing, so `links` is not
    // lowered twice. The local pointer also keeps the group and its name valid through the erase
    // below.
    const std::shared_ptr<SourceGroup> group = std::exchange(entry.group, nullptr);
    if (group == nullptr) return;
    group->toRemove.push_back({entry.connection, entry.client, std::exchange(entry.serverItem, 0)});
    // An item still waiting to be added goes from the add list instead.
    std::erase_if(group->toAdd, [&](const SourceGroup::Pending& pending) { return pending.client == entry.client; });
    if (--group->links == 0) {
      // The last removal is sent now, because after the erase TickAll no longer reaches this
      // group.
      Tick(*group);
      groups.erase(group->name);
      UpdatePingTime();
    }
  }

  // Sends the group's waiting changes to the server, removals before additions. A connection that
  // leaves and rejoins the same group is thus first marked not connected and then operational, and
  // not the other way round.
  void Tick(SourceGroup& group) {
    if (!group.toRemove.empty()) {
      std::vector<OPCHANDLE> serverItems;
      for (const SourceGroup::Pending& pending : group.toRemove) {
        if (pending.serverItem != 0) serverItems.push_back(pending.serverItem);
        NotConnected(pending.connection);
      }
      HRESULT* errors = nullptr;
      if (!serverItems.empty() && group.items) {
        group.items->RemoveItems(static_cast<DWORD>(serverItems.size()), serverItems.data(), &errors);
      }
      CoTaskMemFree(errors);
      group.toRemove.clear();
    }
    if (group.toAdd.empty()) return;
    std::vector<SourceGroup::Pending> adding = std::exchange(group.toAdd, {});
    std::vector<CString> paths;
    std::vector<CString> ids;
    std::vector<OPCITEMDEF> definitions(adding.size());
    // The definitions hold pointers into these strings, so the vectors must not move them while
    // they are filled, and they must live until AddItems returns.
    paths.reserve(adding.size());
    ids.reserve(adding.size());
    for (std::size_t index = 0; index < adding.size(); ++index) {
      paths.push_back(adding[index].connection->GetItem(CDXConnectionNode::kSourceItemPath).Text());
      ids.push_back(adding[index].connection->GetItem(CDXConnectionNode::kSourceItemName).Text());
      // An active item with the connection's client handle, which comes back with each value.
      // VT_EMPTY asks for the server's own data type.
      definitions[index] = OPCITEMDEF{paths[index].GetBuffer(paths[index].GetLength()),
                                      ids[index].IsEmpty() ? nullptr : ids[index].GetBuffer(ids[index].GetLength()),
                                      TRUE,
                                      adding[index].client,
                                      0,
                                      nullptr,
                                      VT_EMPTY,
                                      0};
    }
    OPCITEMRESULT* results = nullptr;
    HRESULT* errors = nullptr;
    const HRESULT added =
        group.items->AddItems(static_cast<DWORD>(definitions.size()), definitions.data(), &results, &errors);
    for (std::size_t index = 0; index < adding.size(); ++index) {
      const auto& connection = adding[index].connection;
      const auto found = attached.find(connection.get());
      // AddItems can succeed as a whole with single items refused. With errors of S_OK, E_FAIL,
      // S_OK the second connection gets the subscription error and the other two become
      // operational.
      if (FAILED(added) || results == nullptr || errors == nullptr || errors[index] != S_OK) {
        SubscriptionFailed(connection);
        continue;
      }
      // Kept for Unsubscribe, which needs the server's handle to remove the item.
      if (found != attached.end()) found->second.serverItem = results[index].hServer;
      // The error is cleared before the state says operational, so that whoever sees the
      // state sees no error of the subscription before it.
      connection->SetActualUpdateRate(group.revisedRate);
      connection->SetSourceError(S_OK);
      connection->SetState(kOperational);
    }
    // Each result may carry a blob allocated by the server; these are freed before the array that
    // points to them.
    for (std::size_t index = 0; results != nullptr && index < adding.size(); ++index)
      CoTaskMemFree(results[index].pBlob);
    CoTaskMemFree(results);
    CoTaskMemFree(errors);
  }

  void TickAll() {
    // The copy holds each group for the length of its Tick and leaves the loop independent of the
    // map.
    std::vector<std::shared_ptr<SourceGroup>> all;
    for (const auto& [name, group] : groups) all.push_back(group);
    for (const auto& group : all) Tick(*group);
  }

  void Attach(const std::shared_ptr<CDXConnectionNode>& connection) {
    Attached& entry = attached[connection.get()];
    entry.connection = connection;
    // A new handle for each attachment, starting at 1. A late value for an earlier attachment
    // finds its handle erased and is not delivered to the new one.
    entry.client = ++lastClient;
    {
      const std::scoped_lock lock(handlesLock);
      handles[entry.client] = connection;
    }
    connection->SetSourceServer(self.shared_from_this());
    if (Connected() && connection->GetItem(CDXConnectionNode::kSourceItemConnected).Bool()) {
      Subscribe(entry);
    } else {
      NotConnected(connection);
    }
  }

  // Undoes Attach: the subscription first, then the handle that callbacks resolve, then the entry.
  // A connection that is not attached returns early, so the count is lowered only for an entry
  // that was there.
  void Detach(const std::shared_ptr<CDXConnectionNode>& connection) {
    const auto found = attached.find(connection.get());
    if (found == attached.end()) return;
    Unsubscribe(found->second);
    {
      const std::scoped_lock lock(handlesLock);
      handles.erase(found->second.client);
    }
    attached.erase(found);
    --self.m_attachedCount;
  }

  void ProcessQueues() {
    std::deque<std::shared_ptr<CDXConnectionNode>> unsubscribe;
    std::deque<std::shared_ptr<CDXConnectionNode>> detach;
    std::deque<std::shared_ptr<CDXConnectionNode>> attach;
    std::deque<std::shared_ptr<CDXConnectionNode>> subscribe;
    {
      const std::scoped_lock lock(self.m_masterLock);
      unsubscribe = self.m_unsubscribeQueue.TakeAll();
      detach = self.m_detachQueue.TakeAll();
      // While stopping, these two queues are left alone; StopWorker empties them.
      if (!stopping) {
        attach = self.m_attachQueue.TakeAll();
        subscribe = self.m_subscribeQueue.TakeAll();
      }
    }
    // Removals run before subscriptions. A connection whose rate went from 500 to 1000 and that
    // stands in both queues leaves its old group here and joins the one for 1000 below.
    for (const auto& connection : unsubscribe) {
      if (const auto found = attached.find(connection.get()); found != attached.end()) Unsubscribe(found->second);
    }
    // A detach whose attachment is still queued waits for it.
    std::vector<std::shared_ptr<CDXConnectionNode>> later;
    for (const auto& connection : detach) {
      const bool queued = std::ranges::find(attach, connection) != attach.end();
      if (attached.contains(connection.get())) {
        Detach(connection);
      } else if (queued) {
        later.push_back(connection);
      }
    }
    // Sends the removals before the new attachments add their items.
    TickAll();
    for (const auto& connection : attach) Attach(connection);
    for (const auto& connection : later) Detach(connection);
    for (const auto& connection : subscribe) {
      // A connection detached in the meantime is not found and is skipped.
      if (const auto found = attached.find(connection.get()); found != attached.end()) Subscribe(found->second);
    }
    TickAll();
  }

  void QueueEveryAttached(CConnectionQueue CSourceServerNode::*queue) {
    // The connections go through the ordinary queues, under the lock that guards them, and are
    // handled when this pass reaches ProcessQueues.
    const std::scoped_lock lock(self.m_masterLock);
    for (const auto& [key, entry] : attached) (self.*queue).Push(entry.connection);
  }

  // One step of the worker: ping, prepare to disconnect, or connect; then work through the queues;
  // then disconnect if a reason for it holds. Unsubscribing comes before the disconnect so that
  // items are still removed through the open connection.
  void Pass() {
    const bool wants = WantsConnection();
    const bool anyAttached = self.m_attachedCount.load() > 0;
    if (Connected()) {
      if (wants && anyAttached && !self.m_reconnectRequested && !self.m_shutdownRequested) {
        pingCounter += kPassMs;
        const DWORD pingTime = self.m_items[CSourceServerNode::kPingTime].DWord();
        // With a ping time of 2000 the counter reaches it on the eighth pass, as 8 * 250 = 2000.
        if (pingCounter >= pingTime) {
          pingCounter = 0;
          if (!Ping()) {
            LoseConnection();
            // The queues wait for the next pass, which finds the server not connected and tries to
            // connect.
            return;
          }
        }
      } else if (self.m_shutdownRequested) {
        // Connections to another server stay attached and are subscribed again after the wait.
        // Those to this very server are detached, since the worker will not connect to it again.
        QueueEveryAttached(isThisServer ? &CSourceServerNode::m_detachQueue : &CSourceServerNode::m_unsubscribeQueue);
        reconnectDelay = kShutdownDelayMs;
      } else {
        QueueEveryAttached(&CSourceServerNode::m_unsubscribeQueue);
      }
    } else {
      // During the wait the pass ends here, so queued connections are not looked at until it is
      // over.
      if (reconnectDelay > kPassMs) {
        reconnectDelay -= kPassMs;
        return;
      }
      reconnectDelay = 0;
      // After a failed attempt the delay stays 0, so the next pass tries again.
      if (wants && anyAttached && Connect()) QueueEveryAttached(&CSourceServerNode::m_subscribeQueue);
    }
    ProcessQueues();
    // Count and requests are read again: ProcessQueues may have detached the last connection, and
    // a request may have arrived while it ran.
    if (!wants || self.m_attachedCount.load() == 0 || self.m_reconnectRequested || self.m_shutdownRequested) {
      if (Connected()) Disconnect();
      // A shutdown notice that came during this pass, after the checks above, waits as long
      // before the next attempt as one seen at the start.
      if (self.m_shutdownRequested) {
        reconnectDelay = kShutdownDelayMs;
        if (isThisServer) stopping = true;
      }
      // Both requests are answered by the disconnect. After a reconnect request the next pass
      // connects at once, with the URL as it is then.
      self.m_reconnectRequested = false;
      self.m_shutdownRequested = false;
    }
  }
};

CSourceServerNode::CSourceServerNode() = default;

CSourceServerNode::~CSourceServerNode() {
  // The worker writes to the items, so it must be stopped before their tags are removed.
  StopWorker();
  RemoveItemSet(m_items);
}

// Fills the status items and starts the worker last, so that its first pass finds the client and
// the items set. Returns false when the worker does not start.
bool CSourceServerNode::Start(const CLSID& ownClsid) {
  m_client = std::make_unique<SourceClient>(*this);
  m_client->ownClsid = ownClsid;
  m_items[kConnectStatus].SetText(u"disconnected");
  m_items[kErrorId].SetLong(0);
  m_items[kErrorDiagnostic].SetText(CString());
  m_items[kConnectFailCount].SetDWord(0);
  m_items[kPingTime].SetDWord(0);
  // The wish starts from the stored default; WantsConnection reads it from here on.
  m_items[kConnected].SetBool(m_items[kDefaultConnected].Bool());
  UpdateStatusXml();
  return m_client->worker.Start([this] { WorkerPass(); });
}

void CSourceServerNode::WorkerPass() {
  // A worker that has nothing left to serve still lets detached connections go.
  if (m_client->stopping) {
    m_client->ProcessQueues();
    return;
  }
  // The worker's OPC calls run in the multithreaded apartment; without COM it does nothing.
  if (!m_client->comEntered) {
    // COM is entered on the worker's own thread, once. After a failure the flag stays false and
    // the next pass tries again.
    if (FAILED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))) return;
    m_client->comEntered = true;
  }
  m_client->Pass();
  if (!m_client->stopping) return;
  // This server shut down: its connections are detached and the worker has nothing left.
  for (auto& [key, entry] : m_client->attached) entry.connection->SetSourceError(OPCDX_E_SOURCE_SERVER_NOT_CONNECTED);
  m_client->attached.clear();
  m_attachedCount = 0;
}

// Stops the worker first; from then on this thread alone uses the client's state and can
// disconnect without a lock. The client object itself stays, so Deliver can still look up handles
// in it. Without a Start there is nothing to do.
void CSourceServerNode::StopWorker() {
  if (m_client == nullptr) return;
  m_client->worker.Stop();
  m_client->stopping = true;
  if (m_client->Connected()) m_client->Disconnect();
  m_client->attached.clear();
  // The connections still queued go after the lock: a connection that goes takes the writer
  // lock on its way.
  std::vector<std::deque<std::shared_ptr<CDXConnectionNode>>> queued;
  {
    const std::scoped_lock lock(m_masterLock);
    for (CConnectionQueue* queue : {&m_attachQueue, &m_detachQueue, &m_subscribeQueue, &m_unsubscribeQueue}) {
      queued.push_back(queue->TakeAll());
    }
  }
}

// The common end of both data paths, called on the sinks' threads. It turns the client handle into
// a connection, passes the value on and then reports the change to the node. An unknown handle, or
// one whose connection is gone, drops the value.
void CSourceServerNode::Deliver(OPCHANDLE client, const VARIANT& value, const FILETIME& time, WORD quality) {
  std::shared_ptr<CDXConnectionNode> connection;
  if (m_client == nullptr) return;
  {
    const std::scoped_lock lock(m_client->handlesLock);
    const auto found = m_client->handles.find(client);
    // The shared pointer keeps the connection alive after the lock is released, so OnSourceValue
    // runs without holding up Attach and Detach.
    if (found != m_client->handles.end()) connection = found->second.lock();
  }
  if (connection == nullptr) return;
  // The caller is a COM callback, which an exception must not leave. The value is dropped,
  // OnDataChange is skipped, and the sink goes on with its next item.
  try {
    connection->OnSourceValue(value, time, quality);
  } catch (const std::exception&) {
    return;
  }
  OnDataChange();
}

}  // namespace nx::dx
