/*
 * Implements an OPC group: its settings, its items' link to the tag database, its client sinks and
 * the thread that runs its updates. Most COM calls trace their input, ask the request guard, check
 * the arguments and then use plain setters, which push changes on to the items. Small state is
 * kept under m_stateLock or in atomics, the item list under m_itemLock and the server pointer
 * under m_serverLock; where they nest, the item lock is taken before the other two. Destruction
 * lets go of the callbacks first, then the requests, then the items.
 */
#include "server/opc/groups/opc_group.h"

#include <cmath>
#include <cstring>
#include <ctime>

#include "platform/com/task_memory.h"
#include "platform/opc/da10_formats.h"
#include "platform/opc/opc_errors.h"
#include "platform/ui/clipboard_formats.h"
#include "server/opc/call_lines.h"
#include "server/opc/groups/opc_item.h"
#include "server/opc/groups/write_value.h"
#include "server/opc/opc_server.h"
#include "server/opc/opc_trace.h"
#include "server/opc/server_module.h"
#include "server/opc/server_state.h"

namespace nx::opc {
namespace {

// Takes the name first and the result second, the order that SetName and CloneGroup keep.
constexpr const char16_t* kDuplicateName = u"A group with the name %s already exists.  Result = 0x%08X";

const CallbackTraceTitles kDataCallbackTitles{{52, u"IConnectionPointContainer::EnumConnectionPoints (Group)"},
                                              {53, u"IConnectionPointContainer::FindConnectionPoint (Group)"},
                                              {54, u"IConnectionPoint::Advise (Group)"},
                                              {55, u"IConnectionPoint::EnumConnections (Group)"},
                                              {56, u"IConnectionPoint::GetConnectionInterface (Group)"},
                                              {57, u"IConnectionPoint::GetConnectionPointContainer (Group)"},
                                              {58, u"IConnectionPoint::Unadvise (Group)"},
                                              u"IID_IOPCDataCallback"};

// The machine's time-zone bias in minutes (UTC = local time + bias).
LONG MachineTimeBias() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (localtime_r(&now, &local) == nullptr) return 0;
  // One hour east of UTC, tm_gmtoff is 3600 seconds, which gives -60. The offset already includes
  // daylight saving time when it is in force.
  return static_cast<LONG>(-local.tm_gmtoff / 60);
}

// A keep-alive time as a whole number of update periods, at least two.
DWORD ReviseKeepAlive(DWORD requested, DWORD rate) {
  if (requested == 0) return 0;
  // Also keeps a zero rate away from the division below. At a rate of 1000, a request from 1 to
  // 1000 gives 2000, and a request of 2500 gives (2500 + 999) / 1000 * 1000 = 3000.
  if (rate == 0 || requested <= rate) return 2 * rate;
  return (requested + rate - 1) / rate * rate;
}

}  // namespace

COpcGroup::COpcGroup(COpcServer* server, std::u16string name, DWORD clientId)
    : m_clientId(clientId),
      m_server(server),
      m_name(std::move(name)),
      m_callback(*Identity(), clientId, IID_IOPCDataCallback, kDataCallbackTitles,
                 [this] { m_sendAllAfterCallbackAdvise = true; }) {
  // The order is the slot number used for m_sinks as well: 0 for data, 1 for data with time, 2 for
  // write completion. DAdvise and Da10Target rely on it.
  m_formats = {RegisterClipboardFormatW(kFormatData), RegisterClipboardFormatW(kFormatDataTime),
               RegisterClipboardFormatW(kFormatWriteComplete)};
  // Started last, so that the thread finds the members initialised and the formats registered.
  StartThread();
}

// Copies the settings and items of another group. The delegated constructor has already started
// the clone's update thread, without a server. As that constructor has finished, an exception
// thrown in this body runs the destructor, which stops the thread. The active flag and the
// client's sinks are not taken over.
COpcGroup::COpcGroup(std::u16string name, DWORD clientId, COpcGroup& source)
    : COpcGroup(nullptr, std::move(name), clientId) {
  {
    std::lock_guard lock(source.m_stateLock);
    m_requestedRate = source.m_requestedRate;
    m_timeBias = source.m_timeBias;
    m_deadband = source.m_deadband;
  }
  m_revisedRate = source.m_revisedRate.load();
  m_keepAlive = source.m_keepAlive.load();
  m_clientGroup = source.m_clientGroup.load();
  std::lock_guard sourceItems(source.m_itemLock);
  // Needed although no other caller knows the clone yet: its own update thread is already running.
  std::lock_guard items(m_itemLock);
  // From the oldest to the newest: each copy goes to the front, so the order stays.
  for (auto it = source.m_items.rbegin(); it != source.m_items.rend(); ++it) {
    COpcItem* copy = CloneItem(**it);
    VARTYPE type = copy->GetCanonicalType();
    DWORD access = copy->GetAccessRights();
    // An item that the tag database refuses is dropped, so the clone can end up with fewer items
    // than its source.
    if (FAILED(AddItemToDatabase(*copy, type, access))) DestroyItem(copy);
  }
}

COpcGroup::~COpcGroup() {
  // Raised before anything else because StopThread reads it: on the update thread it tells a
  // destruction, where the thread must be detached, from a mere stop.
  m_destroying = true;
  // The client's callback and the completions go first: a client that watches its items leave
  // knows that the group holds none of its objects any more.
  m_callback.Clear();
  m_requests.Stop();
  ReleaseAllItems();
  // ReleaseAllItems has stopped the thread already; this call then finds it no longer joinable and
  // returns.
  StopThread();
}

void COpcGroup::StartThread() {
  m_thread = std::thread([this] { UpdateLoop(); });
}

// Asks the update loop to exit and waits for it, except on the update thread itself, where a join
// would wait for its own end. A repeated call returns at the joinable test. The caller must not
// hold the item lock, which the update thread takes during its work.
void COpcGroup::StopThread() {
  m_signals.RequestExit();
  std::lock_guard lock(m_threadLock);
  if (!m_thread.joinable()) return;
  if (m_thread.get_id() == std::this_thread::get_id()) {
    // A client's callback on the update thread: the loop sees the exit after its pass. The
    // group is destroyed there only after the pass (Release), and the loop then returns
    // without touching it again.
    if (m_destroying) m_thread.detach();
    return;
  }
  m_thread.join();
}

// Keeps one pointer for each thread and hands it out by reference, so that it can be set as well
// as read. It is null on a thread where nothing has set it. Release compares it with its own group
// to learn whether it runs inside that group's pass.
COpcGroup*& COpcGroup::PassGroup() {
  thread_local COpcGroup* group = nullptr;
  return group;
}

// Picks the interface from a table whose rows are offered according to the enabled OPC versions.
// With all three versions disabled, not even IUnknown is given out. CloneGroup also calls this to
// test an iid before it builds a copy.
HRESULT COpcGroup::QueryInterface(REFIID iid, void** object) {
  COpcTrace trace(*GetServerServices());
  trace.Begin(71, u"Group::QueryInterface ()", m_clientId, this);
  trace.Line(u"[in] iid = %s", IidText(iid).c_str());
  trace.Line(u"[in] ppInterface = %08X", PointerValue(object));
  const COpcRequestGuard guard;
  if (Refused(guard, trace)) return E_FAIL;
  if (object == nullptr) return InvalidArguments(trace);
  const COpcDaSettings& settings = GetOpcDaSettings();
  const bool da10 = settings.da10Enabled, da20 = settings.da20Enabled, da30 = settings.da30Enabled;
  if (!da10) trace.Line(u"OPC Data Access 1.0 support has been disabled by the user.");
  if (!da20) trace.Line(u"OPC Data Access 2.0 support has been disabled by the user.");
  if (!da30) trace.Line(u"OPC Data Access 3.0 support has been disabled by the user.");
  *object = nullptr;
  const bool any = da10 || da20 || da30;
  const bool da2or3 = da20 || da30;
  struct Offer {
    const IID& iid;
    bool offered;
    const char16_t* line;
    IUnknown* answer;
  };
  const Offer offers[] = {
      {IID_IUnknown, any, u"Client requested IUnknown.", Identity()},
      {IID_IOPCGroupStateMgt, any, u"Client requested IOPCGroupStateMgt.", static_cast<IOPCGroupStateMgt*>(this)},
      {IID_IOPCItemMgt, any, u"Client requested IOPCItemMgt.", static_cast<IOPCItemMgt*>(this)},
      {IID_IDataObject, da10, u"Client requested IDataObject.", static_cast<IDataObject*>(this)},
      {IID_IConnectionPointContainer, da2or3, u"Client requested IConnectionPointContainer.", m_callback.Container()},
      {IID_IOPCSyncIO, any, u"Client requested IOPCSyncIO.", static_cast<IOPCSyncIO*>(&m_syncIo)},
      {IID_IOPCAsyncIO, da10, u"Client requested IOPCAsyncIO.", static_cast<IOPCAsyncIO*>(&m_asyncIo)},
      {IID_IOPCAsyncIO2, da2or3, u"Client requested IOPCAsyncIO2.", static_cast<IOPCAsyncIO2*>(&m_asyncIo3)},
      {IID_IOPCAsyncIO3, da30, u"Client requested IOPCAsyncIO3.", static_cast<IOPCAsyncIO3*>(&m_asyncIo3)},
      {IID_IOPCSyncIO2, da30, u"Client requested IOPCSyncIO2.", static_cast<IOPCSyncIO2*>(&m_syncIo)},
      {IID_IOPCItemDeadbandMgt, da30, u"Client requested IOPCItemDeadbandMgt.",
       static_cast<IOPCItemDeadbandMgt*>(this)},
      {IID_IOPCItemSamplingMgt, da30, u"Client requested IOPCItemSamplingMgt.",
       static_cast<IOPCItemSamplingMgt*>(this)},
      {IID_IOPCGroupStateMgt2, da30, u"Client requested IOPCGroupStateMgt2.", static_cast<IOPCGroupStateMgt2*>(this)},
  };
  for (const Offer& offer : offers) {
    // A known interface that is switched off is passed over like an unknown one and ends as
    // E_NOINTERFACE.
    if (iid != offer.iid || !offer.offered) continue;
    trace.Line(offer.line);
    *object = offer.answer;
    // Counted on the group even when the answer is a member such as m_syncIo, since that member
    // lives only as long as the group.
    AddRef();
    trace.Line(u"Function succeeded.  Result = 0x%08X.", S_OK);
    trace.Line(u"[out] *ppInterface = 0x%08X", PointerValue(*object));
    return S_OK;
  }
  trace.Line(u"Function failed.  Result = 0x%08X.", E_NOINTERFACE);
  return E_NOINTERFACE;
}

ULONG COpcGroup::AddRef() {
  // The value comes from the increment itself; reading m_references again could show another
  // thread's change.
  const LONG count = ++m_references;
  COpcTrace trace(*GetServerServices());
  trace.Begin(72, u"Group::AddRef ()", m_clientId, this);
  trace.Line(kSucceededLine, count);
  trace.Line(u"Current reference count = %d", count);
  return static_cast<ULONG>(count);
}

// Takes a reference only while at least one is still held. Release can have brought the count to
// zero while the server's list still names the group, and a plain increment would then revive an
// object that is about to be deleted.
bool COpcGroup::TryAddRef() {
  LONG count = m_references;
  while (count > 0) {
    // A failed exchange loads the current value into count, so the loop tests it against zero
    // again before the next try.
    if (m_references.compare_exchange_weak(count, count + 1)) return true;
  }
  return false;
}

// Drops a reference. The last one takes the group off the server's list, cuts its link to the
// server and deletes it, either at once or after the pass that is still running on this thread.
ULONG COpcGroup::Release() {
  const LONG count = --m_references;
  {
    // The trace has a scope of its own, so it is closed before the group can be deleted below.
    COpcTrace trace(*GetServerServices());
    trace.Begin(73, u"Group::Release ()", m_clientId, this);
    trace.Line(kSucceededLine, count);
    trace.Line(u"Current reference count = %d", count);
  }
  if (count != 0) return static_cast<ULONG>(count);
  WithServer([this](COpcServer& server) { server.RemoveGroupFromList(this); });
  // Unlisted, the group is no longer detached by its server's destruction, which may come
  // before the group goes (a client letting go of both in a callback of the group's pass).
  DetachServer();
  // Let go in a callback of the group's own update pass, or in a completion of its request
  // queue: the pass, or the queue's pass, ends first, on its thread.
  if (PassGroup() == this) {
    m_releasedInPass = true;
    return 0;
  }
  if (m_requests.InCompletion()) {
    // Deleting the group here would destroy m_requests while its completion is still on the stack,
    // so the queue does it after its pass.
    m_requests.AfterPass([this] { delete this; });
    return 0;
  }
  delete this;
  return 0;
}

std::u16string COpcGroup::GetName() const {
  std::lock_guard lock(m_stateLock);
  return m_name;
}

void COpcGroup::StoreName(std::u16string name) {
  std::lock_guard lock(m_stateLock);
  m_name = std::move(name);
}

// Switches the group on or off for the items that are active themselves. m_active is cleared
// before the items are touched and set only after them, so within a call it does not read true
// while items are still being switched.
void COpcGroup::SetActive(bool active) {
  if (m_active == active) return;
  if (!active) m_active = false;
  {
    std::lock_guard items(m_itemLock);
    for (COpcItem* item : m_items) {
      if (item->IsActive()) GetServerServices()->ActivateItem(item, active);
    }
    // Runs over all items, including those that were not active themselves and were passed over
    // above.
    if (!active) {
      for (COpcItem* item : m_items) item->OnInvalidate(kQualityNotConnected, nullptr);
    }
  }
  if (active) m_active = true;
}

// Keeps both the rate asked for and the one the server grants, and returns the granted one. The
// state lock is released before the item lock is taken, in keeping with the lock order.
DWORD COpcGroup::SetUpdateRate(DWORD milliseconds) {
  const DWORD revised = GetServerServices()->ReviseUpdateRate(milliseconds);
  {
    std::lock_guard lock(m_stateLock);
    m_requestedRate = milliseconds;
  }
  // If the rate in force is 100 and a request of 130 is again revised to 100, the call ends here,
  // and neither the thread nor the tag registrations are disturbed.
  if (m_revisedRate.exchange(revised) == revised) return revised;
  m_signals.SignalRateChanged();
  std::lock_guard items(m_itemLock);
  // Items with a sampling rate of their own are registered again too.
  for (COpcItem* item : m_items) ReAddItem(*item);
  return revised;
}

void COpcGroup::SetClientGroupHandle(OPCHANDLE handle) { m_clientGroup = handle; }

void COpcGroup::SetTimeBias(const LONG* bias) {
  // A null bias stands for the machine's own, worked out at this moment; the stored value does not
  // follow a later change of the clocks.
  const LONG value = bias != nullptr ? *bias : MachineTimeBias();
  std::lock_guard lock(m_stateLock);
  m_timeBias = value;
}

void COpcGroup::SetDeadband(float percent) {
  // Kept in double precision: a tenth as a float fraction would make a change of exactly the
  // deadband count.
  const double fraction = static_cast<double>(percent) / 100.0;
  {
    std::lock_guard lock(m_stateLock);
    m_deadband = fraction;
  }
  // The state lock is released first: the item lock comes before it.
  std::lock_guard items(m_itemLock);
  for (COpcItem* item : m_items) {
    // An item that was given its own deadband keeps it. The others follow the group, so 10 percent
    // reaches them as 0.1.
    if (!item->HasOwnDeadband()) item->SetDeadband(fraction, false);
  }
}

double COpcGroup::GetDeadband() const {
  std::lock_guard lock(m_stateLock);
  return m_deadband;
}

// Asks the server each time, as the group keeps no locale itself; 0x800 stays when there is no
// server to ask. WriteItemValue calls this with the item lock held, so code that runs inside
// WithServer must not wait for that lock.
LCID COpcGroup::GetLocale() const {
  LCID locale = 0x800;
  WithServer([&](COpcServer& server) { locale = server.GetLocale(); });
  return locale;
}

// Reports the group's state; all eight pointers are required. The rate is the revised one, not the
// one asked for, and the deadband is turned back from a fraction into percent, 0.1 becoming 10.
HRESULT COpcGroup::GetState(DWORD* updateRate, BOOL* active, LPWSTR* name, LONG* timeBias, FLOAT* percentDeadband,
                            DWORD* lcid, OPCHANDLE* clientGroup, OPCHANDLE* serverGroup) {
  COpcTrace trace(*GetServerServices());
  trace.Begin(28, u"IOPCGroupStateMgt::GetState ()", m_clientId, static_cast<IOPCGroupStateMgt*>(this));
  trace.Line(u"GroupName = %s", GetName().c_str());
  const COpcRequestGuard guard;
  if (Refused(guard, trace)) return E_FAIL;
  if (updateRate == nullptr || active == nullptr || name == nullptr || timeBias == nullptr ||
      percentDeadband == nullptr || lcid == nullptr || clientGroup == nullptr || serverGroup == nullptr)
    return InvalidArguments(trace);
  *name = TaskCopy(GetName());
  // The name is the only output that needs memory, so it is made first, and a failure leaves the
  // other outputs unwritten.
  if (*name == nullptr) {
    trace.Line(kOutOfMemoryLine, E_OUTOFMEMORY);
    return E_OUTOFMEMORY;
  }
  *updateRate = m_revisedRate;
  *active = m_active ? TRUE : FALSE;
  {
    std::lock_guard lock(m_stateLock);
    *timeBias = m_timeBias;
    *percentDeadband = static_cast<FLOAT>(m_deadband * 100.0);
  }
  *lcid = GetLocale();
  *clientGroup = m_clientGroup;
  *serverGroup = ServerHandle();
  trace.Line(kSucceededLine, S_OK);
  trace.Line(u"[out] Name = %s", *name);
  trace.Line(u"[out] UpdateRate = %d", *updateRate);
  trace.Line(u"[out] Active = %s", TrueFalse(*active != FALSE));
  trace.Line(u"[out] TimeBias = %d", *timeBias);
  trace.Line(u"[out] Deadband = %f", static_cast<double>(*percentDeadband));
  trace.Line(u"[out] LocaleID = %d", *lcid);
  trace.Line(u"[out] ClientGroupHandle = 0x%08X", *clientGroup);
  trace.Line(u"[out] ServerGroupHandle = 0x%08X", *serverGroup);
  return S_OK;
}

// Applies the settings whose pointers are not null, in a fixed order. The pointer for the revised
// rate is required even without a rate request, and then receives the rate already in force.
HRESULT COpcGroup::SetState(DWORD* requestedUpdateRate, DWORD* revisedUpdateRate, BOOL* active, LONG* timeBias,
                            FLOAT* percentDeadband, DWORD* lcid, OPCHANDLE* clientGroup) {
  COpcTrace trace(*GetServerServices());
  trace.Begin(30, u"IOPCGroupStateMgt::SetState ()", m_clientId, static_cast<IOPCGroupStateMgt*>(this));
  trace.Line(u"GroupName = %s", GetName().c_str());
  if (requestedUpdateRate != nullptr) trace.Line(u"[in] RequestedUpdateRate = %d", *requestedUpdateRate);
  if (active != nullptr) trace.Line(u"[in] Active = %s", TrueFalse(*active != FALSE));
  if (timeBias != nullptr) trace.Line(u"[in] TimeBias = %d", *timeBias);
  if (percentDeadband != nullptr) trace.Line(u"[in] Deadband = %f", static_cast<double>(*percentDeadband));
  if (lcid != nullptr) trace.Line(u"[in] LocaleID = %d", *lcid);
  if (clientGroup != nullptr) trace.Line(u"[in] ClientGroupHandle = 0x%08X", *clientGroup);
  const COpcRequestGuard guard;
  if (Refused(guard, trace)) return E_FAIL;
  if (revisedUpdateRate == nullptr) return InvalidArguments(trace);
  bool rateChanged = false;
  if (requestedUpdateRate != nullptr) {
    *revisedUpdateRate = SetUpdateRate(*requestedUpdateRate);
    rateChanged = *revisedUpdateRate != *requestedUpdateRate;
  } else {
    *revisedUpdateRate = m_revisedRate;
  }
  if (active != nullptr) SetActive(*active != FALSE);
  if (timeBias != nullptr) SetTimeBias(timeBias);
  if (percentDeadband != nullptr) {
    const float percent = *percentDeadband;
    // Written as a negation so that NaN, for which both comparisons are false, is refused as well.
    if (!(percent >= 0.0f && percent <= 100.0f)) {
      trace.Line(u"Deadband value is invalid.  Result = 0x%08X", E_INVALIDARG);
      return E_INVALIDARG;
    }
    SetDeadband(percent);
  }
  if (lcid != nullptr) {
    // The locale belongs to the server, and GetLocale reads it from there, so a change made here
    // shows in the server's other groups too.
    WithServer([&](COpcServer& server) {
      if (server.IsLocaleSupported(*lcid)) server.SetLocale(*lcid);
    });
  }
  if (clientGroup != nullptr) SetClientGroupHandle(*clientGroup);
  const HRESULT result = rateChanged ? OPC_S_UNSUPPORTEDRATE : S_OK;
  trace.Line(
      rateChanged ? u"Function succeeded, but requested update is not supported.  Result = 0x%08X" : kSucceededLine,
      result);
  if (requestedUpdateRate != nullptr) trace.Line(u"[out] RevisedUpdateRate = %d", *revisedUpdateRate);
  return result;
}

HRESULT COpcGroup::SetName(LPCWSTR name) {
  COpcTrace trace(*GetServerServices());
  trace.Begin(29, u"IOPCGroupStateMgt::SetName ()", m_clientId, static_cast<IOPCGroupStateMgt*>(this));
  trace.Line(u"[in] Name = %s", name != nullptr ? name : u"");
  const COpcRequestGuard guard;
  if (Refused(guard, trace)) return E_FAIL;
  if (name == nullptr || *name == 0) return InvalidArguments(trace);
  if (m_removed) {
    trace.Line(u"This group has been previously removed.  Result = 0x%08X", E_FAIL);
    return E_FAIL;
  }
  bool duplicate = false;
  // The flag can turn true only inside the call to the server, so it stays false when the group
  // has none.
  const bool served = WithServer([&](COpcServer& server) { duplicate = !server.RenameGroup(this, name); });
  if (duplicate) {
    trace.Line(kDuplicateName, name, OPC_E_DUPLICATENAME);
    return OPC_E_DUPLICATENAME;
  }
  // Without a server there is no list of names to clash with, and the group stores the name
  // itself.
  if (!served) StoreName(name);
  trace.Line(kSucceededLine, S_OK);
  return S_OK;
}

// Works in stages: settle the name, test the iid, build the clone unlisted, list it with the
// server, and query the interface for the client. The clone's first reference is the server's; the
// client's comes from the last QueryInterface.
HRESULT COpcGroup::CloneGroup(LPCWSTR name, REFIID iid, LPUNKNOWN* group) {
  COpcTrace trace(*GetServerServices());
  trace.Begin(27, u"IOPCGroupStateMgt::CloneGroup ()", m_clientId, static_cast<IOPCGroupStateMgt*>(this));
  trace.Line(u"[in] Name = %s", name != nullptr ? name : u"");
  const COpcRequestGuard guard;
  if (Refused(guard, trace)) return E_FAIL;
  if (group == nullptr) return InvalidArguments(trace);
  *group = nullptr;
  std::u16string cloneName;
  HRESULT named = S_OK;
  const bool served = WithServer([&](COpcServer& server) {
    if (name == nullptr || *name == 0) {
      cloneName = server.MakeUniqueGroupName();
    } else if (server.HasGroupNamed(name)) {
      named = OPC_E_DUPLICATENAME;
    } else {
      cloneName = name;
    }
  });
  if (!served) {
    trace.Line(kFailedLine, E_FAIL);
    return E_FAIL;
  }
  if (named == OPC_E_DUPLICATENAME) {
    trace.Line(kDuplicateName, name, OPC_E_DUPLICATENAME);
    return OPC_E_DUPLICATENAME;
  }
  com::ComPtr<IUnknown> probe;
  // Tests the iid on this group, because the offers depend on the settings and not on the
  // particular group. An interface that cannot be given is thus refused before any item is copied.
  if (FAILED(QueryInterface(iid, probe.ReceiveVoid()))) {
    trace.Line(kFailedLine, E_NOINTERFACE);
    return E_NOINTERFACE;
  }
  probe.Reset();
  // Built without the server lock held (the copies take this group's item lock, which the
  // update thread holds while it may ask for the server's locale) and without a server; it is
  // given to the server only while this group still has one.
  COpcGroup* clone = nullptr;
  try {
    clone = new COpcGroup(std::move(cloneName), m_clientId, *this);
  } catch (...) {
    // Whatever the constructor throws is reported as lack of memory, including a thread that could
    // not be started.
    trace.Line(kOutOfMemoryLine, E_OUTOFMEMORY);
    return E_OUTOFMEMORY;
  }
  clone->AddRef();  // the server's reference
  bool duplicate = false;
  const bool listed = WithServer([&](COpcServer& server) {
    {
      // The clone's update thread is already running, so its server pointer is written under its
      // own lock even here.
      std::lock_guard lock(clone->m_serverLock);
      clone->m_server = &server;
    }
    // The name is tested again as the clone is listed: another call may have taken it.
    duplicate = !server.ListGroupNamed(clone, name);
  });
  if (!listed || duplicate) {
    // Cancels the clone's requests before the reference taken above is given back.
    clone->MarkRemoved();
    clone->Release();
    if (duplicate) {
      trace.Line(kDuplicateName, name, OPC_E_DUPLICATENAME);
      return OPC_E_DUPLICATENAME;
    }
    trace.Line(kFailedLine, E_FAIL);
    return E_FAIL;
  }
  const HRESULT result = clone->QueryInterface(iid, reinterpret_cast<void**>(group));
  trace.Line(SUCCEEDED(result) ? kSucceededLine : kFailedLine, result);
  return result;
}

HRESULT COpcGroup::SetKeepAlive(DWORD keepAliveTime, DWORD* revisedKeepAliveTime) {
  COpcTrace trace(*GetServerServices());
  trace.Begin(83, u"IOPCGroupStateMgt2::SetKeepAlive ()", m_clientId, static_cast<IOPCGroupStateMgt2*>(this));
  trace.Line(u"GroupName = %s", GetName().c_str());
  trace.Line(u"[in] KeepAliveTime = %d", keepAliveTime);
  const COpcRequestGuard guard;
  if (Refused(guard, trace)) return E_FAIL;
  if (revisedKeepAliveTime == nullptr) return InvalidArguments(trace);
  // At an update rate of 1000, a request of 2500 becomes 3000 and returns OPC_S_UNSUPPORTEDRATE,
  // while 3000 or 0 is kept and returns S_OK.
  const DWORD revised = ReviseKeepAlive(keepAliveTime, m_revisedRate);
  m_keepAlive = revised;
  *revisedKeepAliveTime = revised;
  const HRESULT result = revised != keepAliveTime ? OPC_S_UNSUPPORTEDRATE : S_OK;
  trace.Line(kSucceededLine, result);
  trace.Line(u"[out] RevisedKeepAliveTime = %d", revised);
  return result;
}

HRESULT COpcGroup::GetKeepAlive(DWORD* keepAliveTime) {
  COpcTrace trace(*GetServerServices());
  trace.Begin(84, u"IOPCGroupStateMgt2::GetKeepAlive ()", m_clientId, static_cast<IOPCGroupStateMgt2*>(this));
  trace.Line(u"GroupName = %s", GetName().c_str());
  const COpcRequestGuard guard;
  if (Refused(guard, trace)) return E_FAIL;
  if (keepAliveTime == nullptr) return InvalidArguments(trace);
  *keepAliveTime = m_keepAlive;
  trace.Line(kSucceededLine, S_OK);
  trace.Line(u"[out] KeepAliveTime = %d", *keepAliveTime);
  return S_OK;
}

// Keeps one sink for each registered clipboard format. The format number itself is returned as the
// connection, and from it DUnadvise, HasDa10Advise and Da10Target find the slot again.
HRESULT COpcGroup::DAdvise(FORMATETC* format, DWORD, IAdviseSink* sink, DWORD* connection) {
  COpcTrace trace(*GetServerServices());
  trace.Begin(44, u"IDataObject::DAdvise ()", m_clientId, static_cast<IDataObject*>(this));
  trace.Line(u"GroupName = %s", GetName().c_str());
  const COpcRequestGuard guard;
  if (Refused(guard, trace)) return E_FAIL;
  if (format == nullptr || sink == nullptr || connection == nullptr) {
    trace.Line(kInvalidPointerLine, E_POINTER);
    return E_POINTER;
  }
  if (format->tymed != TYMED_HGLOBAL || format->ptd != nullptr || format->dwAspect != DVASPECT_CONTENT ||
      format->lindex != -1) {
    trace.Line(u"Invalid FORMATETC detected.  Result = 0x%08X", DV_E_FORMATETC);
    return DV_E_FORMATETC;
  }
  static constexpr const char16_t* kRequested[] = {u"Data change callback requested (no timestamp).",
                                                   u"Data change callback requested (with timestamp).",
                                                   u"Write notification callback requested."};
  // RegisterClipboardFormatW returns 0 on failure, so a slot holding 0 is passed over and can
  // never match.
  std::size_t slot = 0;
  while (slot < m_formats.size() && (m_formats[slot] == 0 || m_formats[slot] != format->cfFormat)) ++slot;
  if (slot == m_formats.size()) {
    trace.Line(kFailedLine, OLE_E_ADVISENOTSUPPORTED);
    return OLE_E_ADVISENOTSUPPORTED;
  }
  trace.Line(kRequested[slot]);
  const auto limitReached = [&] {
    trace.Line(u"Connection sink already established for this group.  Result = CONNECT_E_ADVISELIMIT");
    return CONNECT_E_ADVISELIMIT;
  };
  {
    std::lock_guard lock(m_stateLock);
    if (m_sinks[slot]) return limitReached();
  }
  // The client's sink is asked without a lock held.
  com::ComPtr<IAdviseSink> kept;
  const HRESULT queried = sink->QueryInterface(IID_IAdviseSink, kept.ReceiveVoid());
  if (FAILED(queried)) {
    trace.Line(kFailedLine, queried);
    return queried;
  }
  {
    std::lock_guard lock(m_stateLock);
    // Tested again, since another call may have filled the slot while the client was being asked.
    // `kept` is declared outside this block, so a surplus reference is released after the lock.
    if (m_sinks[slot]) return limitReached();
    m_sinks[slot] = std::move(kept);
  }
  *connection = m_formats[slot];
  m_sendAllAfterDataAdvise = true;
  trace.Line(kSucceededLine, S_OK);
  trace.Line(u"[out] Connection = %d", *connection);
  return S_OK;
}

HRESULT COpcGroup::DUnadvise(DWORD connection) {
  COpcTrace trace(*GetServerServices());
  trace.Begin(45, u"IDataObject::DUnadvise ()", m_clientId, static_cast<IDataObject*>(this));
  trace.Line(u"GroupName = %s", GetName().c_str());
  trace.Line(u"[in] Connection = %d", connection);
  const COpcRequestGuard guard;
  if (Refused(guard, trace)) return E_FAIL;
  for (std::size_t slot = 0; slot < m_formats.size(); ++slot) {
    if (m_formats[slot] == 0 || m_formats[slot] != connection) continue;
    // Declared outside the locked block, so that the sink is let go after m_stateLock is free: its
    // Release is client code and may call back into the group.
    com::ComPtr<IAdviseSink> released;
    {
      std::lock_guard lock(m_stateLock);
      released = std::move(m_sinks[slot]);
    }
    if (!released) {
      trace.Line(u"Invalid connection.  Result = CONNECT_E_NOCONNECTION");
      return CONNECT_E_NOCONNECTION;
    }
    trace.Line(kSucceededLine, S_OK);
    return S_OK;
  }
  trace.Line(u"Invalid callback format.  Result = OLE_E_ADVISENOTSUPPORTED");
  return OLE_E_ADVISENOTSUPPORTED;
}

// Marks every item bad and ends the update thread, but leaves the items in place; ReleaseAllItems
// is what destroys them.
void COpcGroup::StopForShutdown() {
  {
    std::lock_guard items(m_itemLock);
    for (COpcItem* item : m_items) item->OnInvalidate(kQualityBad, nullptr);
  }
  // The item lock is free again by now. Joining with it held could wait forever for an update pass
  // that needs the same lock.
  StopThread();
}

void COpcGroup::ReleaseAllItems() {
  StopThread();
  std::lock_guard items(m_itemLock);
  // DestroyItem takes the item out of m_items, which is what ends this loop. Deactivation and
  // removal from the database come first, while the item still exists.
  while (!m_items.empty()) {
    COpcItem* item = m_items.front();
    item->SetActive(false, true);
    RemoveItemFromDatabase(*item);
    DestroyItem(item);
  }
  m_itemsReleased = true;
}

// Accepts a connection only when its format was registered and a sink is in the slot; a format
// number alone does not prove an advise.
bool COpcGroup::HasDa10Advise(DWORD connection) const {
  std::lock_guard lock(m_stateLock);
  for (std::size_t slot = 0; slot < m_formats.size(); ++slot) {
    if (m_formats[slot] != 0 && m_formats[slot] == connection && m_sinks[slot]) return true;
  }
  return false;
}

CompletionTarget COpcGroup::Da10Target(DWORD connection, bool write, bool& withTime) const {
  constexpr std::size_t kData = 0, kDataTime = 1, kWriteComplete = 2;
  CompletionTarget target;
  target.kind = RequestKind::kDa10;
  target.clientGroup = m_clientGroup;
  std::lock_guard lock(m_stateLock);
  // A write ignores the connection. For data, whatever is not the plain format counts as the one
  // with time, so the connection needs to be checked with HasDa10Advise beforehand.
  const std::size_t slot = write ? kWriteComplete : (connection == m_formats[kData] ? kData : kDataTime);
  withTime = slot == kDataTime;
  // Sink and format are read under one hold of the lock. The sink is empty if the client has
  // unadvised in the meantime.
  target.sink = m_sinks[slot];
  target.format = m_formats[slot];
  return target;
}

// The counterpart of Da10Target for IOPCDataCallback clients: the receiver comes from the
// connection point instead of a format slot, and the transaction id travels with it.
CompletionTarget COpcGroup::CallbackTarget(RequestKind kind, DWORD transactionId) const {
  CompletionTarget target;
  target.kind = kind;
  target.callback = m_callback.Get<IOPCDataCallback>();
  target.clientGroup = m_clientGroup;
  target.transactionId = transactionId;
  return target;
}

HRESULT COpcGroup::WriteItemValue(OPCHANDLE serverItem, const VARIANT& value, DWORD requestId) {
  // Held over both the look-up and the write, so that ReleaseAllItems cannot destroy the item in
  // between.
  std::lock_guard lock(m_itemLock);
  COpcItem* item = FindItem(serverItem);
  if (item == nullptr) return OPC_E_INVALIDHANDLE;
  return WriteConverted(*item, item->GetCanonicalType(), value, requestId, GetLocale());
}

// The exchange lets only the first caller get true and cancel the requests, even when two calls
// meet. From then on SetName refuses the group.
bool COpcGroup::MarkRemoved() {
  if (m_removed.exchange(true)) return false;
  m_requests.CancelAll();
  return true;
}

// Afterwards the group works without a server: GetLocale gives its default, SetName stores the
// name directly and CloneGroup fails.
void COpcGroup::DetachServer() {
  std::lock_guard lock(m_serverLock);
  m_server = nullptr;
}

}  // namespace nx::opc
