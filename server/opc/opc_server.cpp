/*
 * Serves one OPC client: hands out interfaces, creates, finds and removes groups, and answers
 * status, locale and error text calls. COM calls other than Release open a trace and then stop if
 * the request guard is refused. m_groupLock covers the group list and the uniqueness of names;
 * m_dataLock covers the group count, locale, client name and last update time. The server holds
 * one reference on a group from AddGroup until UnlistAndRelease, and code that works on a listed
 * group outside the list lock first takes a reference of its own. Teardown disconnects the groups
 * before it releases them.
 */
#include "server/opc/opc_server.h"

#include <algorithm>
#include <cstring>

#include "platform/com/disconnect.h"
#include "platform/com/task_memory.h"
#include "platform/opc/opc_errors.h"
#include "server/opc/call_lines.h"
#include "server/opc/enumerators.h"
#include "server/opc/error_strings.h"
#include "server/opc/groups/opc_group.h"
#include "server/opc/handle_object.h"
#include "server/opc/opc_trace.h"
#include "server/opc/server_module.h"
#include "server/opc/server_state.h"

namespace nx::opc {

namespace {

constexpr const char16_t* kLocaleNotSupported = u"LocaleID not supported.  Result = 0x%08X";

// Which OPC DA versions must be enabled for an interface to be answered.
enum class Versions { kAny, kTwoOrThree };

const CallbackTraceTitles kShutdownTitles{{12, u"IConnectionPointContainer::EnumConnectionPoints ()"},
                                          {13, u"IConnectionPointContainer::FindConnectionPoint ()"},
                                          {14, u"IConnectionPoint::Advise ()"},
                                          {15, u"IConnectionPoint::EnumConnections ()"},
                                          {16, u"IConnectionPoint::GetConnectionInterface ()"},
                                          {17, u"IConnectionPoint::GetConnectionPointContainer ()"},
                                          {18, u"IConnectionPoint::Unadvise ()"},
                                          u"IID_IOPCShutdown"};

}  // namespace

COpcServer::COpcServer(COpcServerModule& module, DWORD clientId)
    : m_module(module), m_clientId(clientId), m_shutdown(*Identity(), clientId, IID_IOPCShutdown, kShutdownTitles) {}

HRESULT COpcServer::QueryInterface(REFIID iid, void** object) {
  COpcTrace trace(*m_module.Services());
  trace.Begin(68, u"Server::QueryInterface ()", m_clientId, this);
  trace.Line(u"[in] iid = %s", IidText(iid).c_str());
  trace.Line(u"[in] ppInterface = %08X", PointerValue(object));
  const COpcRequestGuard guard;
  if (Refused(guard, trace)) return E_FAIL;
  if (object == nullptr) return InvalidArguments(trace);
  const COpcDaSettings& settings = m_module.DaSettings();
  // The flags can change at any moment, so they are read once and the whole call decides on the
  // same three values.
  const bool da10 = settings.da10Enabled, da20 = settings.da20Enabled, da30 = settings.da30Enabled;
  if (!da10) trace.Line(u"OPC Data Access 1.0 support has been disabled by the user.");
  if (!da20) trace.Line(u"OPC Data Access 2.0 support has been disabled by the user.");
  if (!da30) trace.Line(u"OPC Data Access 3.0 support has been disabled by the user.");
  *object = nullptr;

  const auto allowed = [&](Versions versions) {
    return versions == Versions::kAny ? da10 || da20 || da30 : da20 || da30;
  };
  IUnknown* answer = nullptr;
  if (iid == IID_IUnknown && allowed(Versions::kAny)) {
    trace.Line(u"Client requested IUnknown.");
    answer = Identity();
  } else if (iid == IID_IOPCServer && allowed(Versions::kAny)) {
    trace.Line(u"Client requested IOPCServer.");
    answer = static_cast<IOPCServer*>(this);
  } else if (iid == IID_IOPCBrowseServerAddressSpace && allowed(Versions::kAny)) {
    // Any answer but S_OK refuses the interface here, without asking the services for it as
    // happens with other unanswered IDs.
    if (m_module.Services()->IsBrowsingAvailable() != S_OK) {
      trace.Line(u"Client requested IOPCBrowseServrAddressSpace which is not supported.  Result = 0x%08X",
                 E_NOINTERFACE);
      return E_NOINTERFACE;
    }
    trace.Line(u"Client requested IOPCBrowseServerAddressSpace.");
    answer = &m_browseAddressSpace;
  } else if (iid == IID_IOPCCommon && allowed(Versions::kTwoOrThree)) {
    trace.Line(u"Client requested IOPCCommon.");
    answer = static_cast<IOPCCommon*>(this);
  } else if (iid == IID_IConnectionPointContainer && allowed(Versions::kTwoOrThree)) {
    trace.Line(u"Client requested IConnectionPointContainer.");
    // SendShutdownNotice looks at this flag: a client that never asked for the container cannot
    // have registered a shutdown callback through it.
    m_shutdownContainerMade = true;
    answer = m_shutdown.Container();
  } else if (iid == IID_IOPCItemProperties && allowed(Versions::kTwoOrThree)) {
    trace.Line(u"Client requested IOPCItemProperties.");
    answer = &m_itemProperties;
  } else if (iid == IID_IOPCBrowse && da30) {
    trace.Line(u"Client requested IOPCBrowse.");
    answer = &m_browse;
  } else if (iid == IID_IOPCItemIO && da30) {
    trace.Line(u"Client requested IOPCItemIO.");
    answer = &m_itemIO;
  }
  if (answer != nullptr) {
    // Once one of the server's own interfaces is out, a later answer from the services no longer
    // clears m_opcClient.
    m_partsHandedOut = true;
    *object = answer;
    answer->AddRef();
    trace.Line(u"Function succeeded.  Result = 0x%08X.", S_OK);
    trace.Line(u"[out] *ppInterface = 0x%08X", PointerValue(answer));
    return S_OK;
  }
  // Interfaces of other parts of the server, disabled versions and the application's own
  // interfaces are answered by the services.
  const HRESULT result = m_module.Services()->CreateInternalInterface(Identity(), iid, object);
  if (SUCCEEDED(result)) {
    // A client whose first successful request is met by the services, before any interface above
    // was given out, is not treated as an OPC client.
    if (!m_partsHandedOut) m_opcClient = false;
    trace.Line(u"Function succeeded.  Result = 0x%08X.", result);
    trace.Line(u"[out] *ppInterface = 0x%08X", PointerValue(*object));
  } else {
    trace.Line(u"Function failed.  Result = 0x%08X.", result);
  }
  return result;
}

ULONG COpcServer::AddRef() {
  COpcTrace trace(*m_module.Services());
  trace.Begin(69, u"Server::AddRef ()", m_clientId, this);
  const COpcRequestGuard guard;
  // A refused call leaves the count as it was, so the value returned is an error code and not a
  // reference count.
  if (Refused(guard, trace)) return static_cast<ULONG>(E_FAIL);
  const LONG count = ++m_references;
  // The first reference reports the client to the services. m_counted remembers this, so that the
  // matching ClientDisconnected comes from Release or from one of the shutdown paths, but not from
  // both.
  if (count == 1) {
    m_module.Services()->ClientConnected();
    m_counted = true;
  }
  trace.Line(kSucceededLine, count);
  trace.Line(u"Current reference count = %d", count);
  return static_cast<ULONG>(count);
}

ULONG COpcServer::Release() {
  COpcTrace trace(*m_module.Services());
  trace.Begin(70, u"Server::Release ()", m_clientId, this);
  const COpcRequestGuard guard;
  // Unlike the other calls, this one goes on when the guard is not admitted: the reference must
  // still be given back, or the object would never be destroyed.
  const LONG count = --m_references;
  trace.Line(kSucceededLine, count);
  trace.Line(u"Current reference count = %d", count);
  if (count != 0) return static_cast<ULONG>(count);
  // The trace is closed while the object it was opened for still exists.
  trace.End();
  const bool listed = m_module.RemoveServer(this) != 0;
  // Remote clients are cut off only if the module still listed this server and the request was
  // admitted; the groups are released in either case.
  if (listed && guard.Admitted()) DisconnectGroups();
  // The groups must not outlive their server's attention: they are detached either way.
  ReleaseGroups();
  // What is needed after the deletion is copied to locals first, since no member may be touched
  // once the object is gone. The services hear of the disconnection only after the destructor has
  // run.
  const bool counted = m_counted;
  COpcServerServices* const services = m_module.Services();
  delete this;
  if (counted) services->ClientDisconnected();
  return 0;
}

// Creates a group in three stages: check the arguments and the name, build and configure the group
// while nobody can find it, then list it under its final name. The outputs are cleared only after
// the argument checks, and a failure after that point leaves them zero or null.
HRESULT COpcServer::AddGroup(LPCWSTR name, BOOL active, DWORD requestedUpdateRate, OPCHANDLE clientGroup,
                             LONG* timeBias, FLOAT* percentDeadband, DWORD lcid, OPCHANDLE* serverGroup,
                             DWORD* revisedUpdateRate, REFIID iid, LPUNKNOWN* group) {
  COpcTrace trace(*m_module.Services());
  trace.Begin(6, u"IOPCServer::AddGroup ()", m_clientId, static_cast<IOPCServer*>(this));
  trace.Line(u"[in] Name = %s", name != nullptr ? name : u"");
  trace.Line(u"[in] Active = %s", TrueFalse(active != FALSE));
  trace.Line(u"[in] RequestedUpdateRate = %d", requestedUpdateRate);
  trace.Line(u"[in] ClientGroupHandle = 0x%08X", clientGroup);
  trace.Line(u"[in] TimeBias = %d", timeBias != nullptr ? *timeBias : 0);
  trace.Line(u"[in] Deadband = %f", percentDeadband != nullptr ? static_cast<double>(*percentDeadband) : 0.0);
  trace.Line(u"[in] LocaleID = %d", lcid);
  const COpcRequestGuard guard;
  if (Refused(guard, trace)) return E_FAIL;
  if (serverGroup == nullptr || revisedUpdateRate == nullptr || group == nullptr) return InvalidArguments(trace);
  // NaN fails both comparisons.
  if (percentDeadband != nullptr && !(*percentDeadband >= 0.0f && *percentDeadband <= 100.0f)) {
    trace.Line(u"Deadband out-of-range.  Result = 0x%08X", E_INVALIDARG);
    return E_INVALIDARG;
  }
  if (!IsLocaleSupported(lcid)) {
    trace.Line(kLocaleNotSupported, E_INVALIDARG);
    return E_INVALIDARG;
  }
  *serverGroup = 0;
  *revisedUpdateRate = 0;
  *group = nullptr;
  // A null or empty name asks for a generated one. The name made here is provisional, because the
  // list lock is not kept until the group is listed; ListGroupNamed makes the final one.
  const bool generated = name == nullptr || *name == 0;
  const std::u16string groupName = generated ? MakeUniqueGroupName() : std::u16string(name);
  if (!generated && HasGroupNamed(groupName)) {
    trace.Line(u"A group with the name %s already exists.  Result = 0x%08X", groupName.c_str(), OPC_E_DUPLICATENAME);
    return OPC_E_DUPLICATENAME;
  }
  COpcGroup* made = nullptr;
  try {
    made = new COpcGroup(this, groupName, m_clientId);
  } catch (...) {
    trace.Line(u"Group object allocation failed.  Result = 0x%08X", E_OUTOFMEMORY);
    return E_OUTOFMEMORY;
  }
  made->AddRef();  // the server's reference
  // This gives the client its own reference, separate from the server's. If it fails, only the
  // server's reference is left to drop.
  const HRESULT queried = made->QueryInterface(iid, reinterpret_cast<void**>(group));
  if (FAILED(queried)) {
    made->MarkRemoved();
    made->Release();
    trace.Line(u"Group interface not supported.  Result = 0x%08X", queried);
    return queried;
  }
  // The settings are applied before the listing, so GetGroupByName and the enumerators cannot meet
  // a half-configured group.
  made->SetActive(active != FALSE);
  const DWORD revised = made->SetUpdateRate(requestedUpdateRate);
  made->SetClientGroupHandle(clientGroup);
  made->SetTimeBias(timeBias);
  if (percentDeadband != nullptr) made->SetDeadband(*percentDeadband);
  SetLocale(lcid);
  *revisedUpdateRate = revised;
  if (!ListGroupNamed(made, generated ? nullptr : name)) {
    // Another call took the name since it was tested above.
    made->MarkRemoved();
    // Both references have to go, the server's here and the client's just below, or the rejected
    // group would stay alive unlisted.
    made->Release();
    (*group)->Release();
    *group = nullptr;
    *revisedUpdateRate = 0;
    trace.Line(u"A group with the name %s already exists.  Result = 0x%08X", name, OPC_E_DUPLICATENAME);
    return OPC_E_DUPLICATENAME;
  }
  *serverGroup = made->ServerHandle();
  // Read back from the group because a generated name may differ from the provisional one: if
  // another call listed Group3 in between, this group could have become Group4.
  const std::u16string assigned = made->GetName();
  // A revised rate is still a success: if 10 is requested and the group settles on 100, the client
  // gets OPC_S_UNSUPPORTEDRATE and must read the revised rate.
  const HRESULT result = revised != requestedUpdateRate ? OPC_S_UNSUPPORTEDRATE : S_OK;
  if (generated) trace.Line(u"Server assigned group name = %s", assigned.c_str());
  trace.Line(kSucceededLine, result);
  trace.Line(u"[out] ServerGroupHandle = 0x%08X", *serverGroup);
  trace.Line(u"[out] RevisedUpdateRate = %d", revised);
  return result;
}

HRESULT COpcServer::GetGroupByName(LPCWSTR name, REFIID iid, LPUNKNOWN* group) {
  COpcTrace trace(*m_module.Services());
  trace.Begin(9, u"IOPCServer::GetGroupByName ()", m_clientId, static_cast<IOPCServer*>(this));
  trace.Line(u"[in] Name = %s", name != nullptr ? name : u"");
  const COpcRequestGuard guard;
  if (Refused(guard, trace)) return E_FAIL;
  if (name == nullptr || *name == 0 || group == nullptr) return InvalidArguments(trace);
  *group = nullptr;
  COpcGroup* found = nullptr;
  {
    std::lock_guard lock(m_groupLock);
    for (COpcGroup* candidate : m_groups) {
      // Names are compared exactly, with regard to case. The reference taken under the lock keeps
      // the group alive after the lock is released, and a group that refuses one is passed over.
      if (candidate->GetName() == name && candidate->TryAddRef()) {
        found = candidate;
        break;
      }
    }
  }
  if (found == nullptr) {
    trace.Line(u"Group %s does not exists.  Result = 0x%08X", name, E_INVALIDARG);
    return E_INVALIDARG;
  }
  const HRESULT result = found->QueryInterface(iid, reinterpret_cast<void**>(group));
  // The look-up's reference is given back; on success the client keeps the one that QueryInterface
  // added.
  found->Release();
  trace.Line(SUCCEEDED(result) ? kSucceededLine : u"Group interface not supported.  Result = 0x%08X", result);
  return result;
}

HRESULT COpcServer::GetStatus(OPCSERVERSTATUS** status) {
  COpcTrace trace(*m_module.Services());
  trace.Begin(10, u"IOPCServer::GetStatus ()", m_clientId, static_cast<IOPCServer*>(this));
  const COpcRequestGuard guard;
  if (Refused(guard, trace)) return E_FAIL;
  if (status == nullptr) return InvalidArguments(trace);
  *status = nullptr;
  // The structure and its vendor string are separate task memory blocks, both handed to the client
  // to free.
  auto* out = static_cast<OPCSERVERSTATUS*>(CoTaskMemAlloc(sizeof(OPCSERVERSTATUS)));
  if (out == nullptr) {
    trace.Line(u"Status structure allocation failed.  Result = 0x%08X", E_OUTOFMEMORY);
    return E_OUTOFMEMORY;
  }
  OpcRegistrationRecord record;
  m_module.Services()->GetRegistrationRecord(record);
  *out = OPCSERVERSTATUS{};
  m_module.GetStartTime(&out->ftStartTime);
  GetSystemTimeAsFileTime(&out->ftCurrentTime);
  out->ftLastUpdateTime = GetLastUpdateTime();
  out->dwServerState = GetServerState();
  out->dwGroupCount = GetGroupCount();
  out->dwBandWidth = 0xFFFFFFFF;
  out->wMajorVersion = record.majorVersion;
  out->wMinorVersion = record.minorVersion;
  out->wBuildNumber = record.buildNumber;
  out->szVendorInfo = TaskCopy(record.vendorName);
  // The structure is freed as well, and *status is still null, so the client never receives a
  // partly filled status.
  if (out->szVendorInfo == nullptr) {
    CoTaskMemFree(out);
    trace.Line(u"Vendor information string allocation failed.  Result = 0x%08X", E_OUTOFMEMORY);
    return E_OUTOFMEMORY;
  }
  *status = out;
  static constexpr const char16_t* kStates[] = {
      u"[out] ServerState = OPC_STATUS_RUNNING", u"[out] ServerState = OPC_STATUS_FAILED",
      u"[out] ServerState = OPC_STATUS_NOCONFIG", u"[out] ServerState = OPC_STATUS_SUSPENDED",
      u"[out] ServerState = OPC_STATUS_TEST"};
  trace.Line(kSucceededLine, S_OK);
  // States count from 1 and the table from 0: state 4 picks entry 3, OPC_STATUS_SUSPENDED. A state
  // outside 1 to 5 is left out of the trace.
  if (out->dwServerState >= 1 && out->dwServerState <= 5) trace.Line(kStates[out->dwServerState - 1]);
  trace.Line(u"[out] GroupCount = %d", out->dwGroupCount);
  trace.Line(u"[out] BandWidth = %d", out->dwBandWidth);
  trace.Line(u"[out] MajorVersion = %d", out->wMajorVersion);
  trace.Line(u"[out] MinorVersion = %d", out->wMinorVersion);
  trace.Line(u"[out] BuildNumber = %d", out->wBuildNumber);
  trace.Line(u"[out] VendorInfo = %s", out->szVendorInfo);
  return S_OK;
}

// Removes a group either at once or, when a client still holds it and force is not set, in a
// deferred way: the server lets go of its reference, but the group stays listed until it is
// released elsewhere.
HRESULT COpcServer::RemoveGroup(OPCHANDLE serverGroup, BOOL force) {
  COpcTrace trace(*m_module.Services());
  trace.Begin(11, u"IOPCServer::RemoveGroup ()", m_clientId, static_cast<IOPCServer*>(this));
  trace.Line(u"[in] ServerGroupHandle = 0x%08X", serverGroup);
  trace.Line(u"[in] Force = %s", TrueFalse(force != FALSE));
  const COpcRequestGuard guard;
  if (Refused(guard, trace)) return E_FAIL;
  // Only this server's own groups are looked up: a handle of another client's group is as
  // unknown as a stale one.
  COpcGroup* found = nullptr;
  HRESULT result = S_OK;
  bool unlisted = false;
  {
    std::lock_guard lock(m_groupLock);
    for (COpcGroup* candidate : m_groups) {
      if (candidate->ServerHandle() == serverGroup && candidate->TryAddRef()) {
        found = candidate;
        break;
      }
    }
    // Decided under the list lock, which every other way to a listed group takes: besides the
    // look-up's and the server's, a reference is a client's. A group no client holds leaves
    // the list at once, so that its name is free when the call returns.
    if (found != nullptr && !force) {
      // Without a client the count is exactly 2, one reference from AddGroup and one from the
      // TryAddRef above. A single client pointer makes it 3 and defers the removal.
      if (found->ReferenceCount() > 2) {
        result = OPC_S_INUSE;
      } else {
        unlisted = std::erase(m_groups, found) != 0;
      }
    }
  }
  if (found == nullptr) {
    trace.Line(u"Invalid server handle.  Result = 0x%08X", E_INVALIDARG);
    return E_INVALIDARG;
  }
  // The erase above bypasses RemoveGroupFromList, which would have done the counting. It is done
  // here, after the list lock is released.
  if (unlisted) CountGroupRemoved();
  trace.Line(u"ServerGroupHandle 0x%08X -> GroupName = %s.", serverGroup, found->GetName().c_str());
  if (force) {
    // The client's own references stay valid: the group is cut off, emptied and unlisted,
    // and goes when the client lets it go.
    CoDisconnectObject(found->Identity(), 0);
    // A client in this process has no proxy to cut and could go on using the group, so its items
    // are released explicitly.
    found->ReleaseAllItems();
    UnlistAndRelease(found, true);
  } else {
    // Nothing is left to unlist: the group was either erased above or stays listed on purpose
    // because it is in use.
    UnlistAndRelease(found, false);
  }
  // Without a client's reference this is the last one: the group's destruction waits for its
  // update thread, so no callback of the group runs once the call has returned.
  found->Release();
  trace.Line(result == OPC_S_INUSE ? u"Function succeeded, remove deferred since group still has references.  Result = "
                                     u"0x%08X"
                                   : kSucceededLine,
             result);
  return result;
}

HRESULT COpcServer::CreateGroupEnumerator(OPCENUMSCOPE scope, REFIID iid, LPUNKNOWN* enumerator) {
  COpcTrace trace(*m_module.Services());
  trace.Begin(7, u"IOPCServer::CreateGroupEnumerator ()", m_clientId, static_cast<IOPCServer*>(this));
  static constexpr const char16_t* kScopes[] = {u"[in] Scope = OPC_ENUM_PRIVATE_CONNECTIONS",
                                                u"[in] Scope = OPC_ENUM_PUBLIC_CONNECTIONS",
                                                u"[in] Scope = OPC_ENUM_ALL_CONNECTIONS",
                                                u"[in] Scope = OPC_ENUM_PRIVATE",
                                                u"[in] Scope = OPC_ENUM_PUBLIC",
                                                u"[in] Scope = OPC_ENUM_ALL"};
  if (scope >= 1 && scope <= 6) trace.Line(kScopes[scope - 1]);
  trace.Line(iid == IID_IEnumUnknown ? u"[in] REFIID = IID_IEnumUnknown" : u"[in] REFIID = IID_IEnumString");
  const COpcRequestGuard guard;
  if (Refused(guard, trace)) return E_FAIL;
  if (enumerator == nullptr) return InvalidArguments(trace);
  *enumerator = nullptr;
  // Oldest first; each group with a reference of the enumerator's own.
  std::vector<COpcGroup*> groups = ReferencedGroups();
  // New groups are inserted at the front of the list, so it has to be reversed to run from the
  // oldest to the newest.
  std::reverse(groups.begin(), groups.end());
  const auto releaseAll = [&] {
    for (COpcGroup* group : groups) group->Release();
  };
  // A request for public groups alone finds none. This test comes before the check of the
  // interface, so with no groups even an unsupported iid returns S_FALSE.
  if (groups.empty() || scope == OPC_ENUM_PUBLIC) {
    releaseAll();
    trace.Line(u"Function succeeded, no groups to enumerate.  Result = 0x%08X", S_FALSE);
    return S_FALSE;
  }
  const bool unknowns = iid == IID_IEnumUnknown;
  if (!unknowns && iid != IID_IEnumString) {
    releaseAll();
    trace.Line(u"Interface not supported.  Result = 0x%08X", E_NOINTERFACE);
    return E_NOINTERFACE;
  }
  const char16_t* const kind = unknowns ? u"IID_IEnumUnknown" : u"IID_IEnumString";
  // Stays in force if Make returns null, so that case and a thrown bad_alloc end in the same error
  // below.
  HRESULT result = E_OUTOFMEMORY;
  try {
    IUnknown* made = nullptr;
    if (unknowns) {
      std::vector<com::ComPtr<IUnknown>> elements;
      for (COpcGroup* group : groups) elements.push_back(com::ComPtr<IUnknown>::Share(group->Identity()));
      made = COpcEnumUnknown::Make(Identity(), std::move(elements));
    } else {
      std::vector<std::u16string> names;
      // Names are copied, so a string enumerator shows them as they were at this call and keeps no
      // group alive.
      for (const COpcGroup* group : groups) names.push_back(group->GetName());
      made = COpcEnumString::Make(Identity(), std::move(names));
    }
    if (made != nullptr) result = made->QueryInterface(iid, reinterpret_cast<void**>(enumerator));
  } catch (const std::bad_alloc&) {
    result = E_OUTOFMEMORY;
  }
  releaseAll();
  if (result == E_OUTOFMEMORY) {
    trace.Line(u"%s enumerator allocation failed.  Result = 0x%08X", kind, E_OUTOFMEMORY);
    return E_OUTOFMEMORY;
  }
  trace.Line(SUCCEEDED(result) ? kSucceededLine : kFailedLine, result);
  return result;
}

// Looks among the server's own strings first and asks the system only for codes that have none. On
// failure the text is still set to a readable substitute, but the result stays a failure, so
// ErrorString returns the error and no text.
HRESULT COpcServer::GetErrorText(HRESULT code, LCID, std::u16string& text) {
  std::lock_guard guard(m_dataLock);
  HRESULT result = E_FAIL;
  if (const auto id = ErrorStringId(code)) {
    result = m_module.Services()->LoadString(*id, text);
  } else if (const auto message = SystemMessageText(code)) {
    text = *message;
    result = S_OK;
  } else {
    text.clear();
  }
  if (FAILED(result)) text = u"Unknown Error";
  return result;
}

// Common body of both GetErrorString methods. The event number and title tell them apart in the
// trace, and checkLocale is off for the IOPCCommon form, which has no locale argument to test.
HRESULT COpcServer::ErrorString(int event, const char16_t* title, HRESULT error, LCID locale, bool checkLocale,
                                LPWSTR* text) {
  COpcTrace trace(*m_module.Services());
  trace.Begin(event, title, m_clientId, this);
  trace.Line(u"[in] Error = 0x%08X", error);
  if (checkLocale) trace.Line(u"[in] LocaleID = %d", locale);
  const COpcRequestGuard guard;
  if (Refused(guard, trace)) return E_FAIL;
  if (text == nullptr) return InvalidArguments(trace);
  *text = nullptr;
  if (checkLocale && !IsLocaleSupported(locale)) {
    trace.Line(kLocaleNotSupported, E_INVALIDARG);
    return E_INVALIDARG;
  }
  std::u16string message;
  const HRESULT result = GetErrorText(error, locale, message);
  if (FAILED(result)) {
    trace.Line(kFailedLine, result);
    return result;
  }
  *text = TaskCopy(message);
  if (*text == nullptr) {
    trace.Line(u"String allocation failed.  Result = 0x%08X", E_OUTOFMEMORY);
    return E_OUTOFMEMORY;
  }
  trace.Line(kSucceededLine, S_OK);
  trace.Line(u"[out] ErrorString = %s", *text);
  return S_OK;
}

HRESULT COpcServer::GetErrorString(HRESULT error, LCID locale, LPWSTR* text) {
  return ErrorString(8, u"IOPCServer::GetErrorString ()", error, locale, true, text);
}

HRESULT COpcServer::GetErrorString(HRESULT error, LPWSTR* text) {
  return ErrorString(1, u"IOPCCommon::GetErrorString ()", error, 0, false, text);
}

bool COpcServer::IsLocaleSupported(LCID lcid) const {
  // With the option off every language ID is accepted, listed or not, so AddGroup, SetLocaleID and
  // GetErrorString refuse none.
  if (!m_module.ComplianceSettings().Get(ComplianceOption::kRejectUnsupportedLanguageIds)) return true;
  for (const LCID supported : kSupportedLocales) {
    if (supported == lcid) return true;
  }
  return false;
}

HRESULT COpcServer::SetLocaleID(LCID lcid) {
  COpcTrace trace(*m_module.Services());
  trace.Begin(5, u"IOPCCommon::SetLocaleID ()", m_clientId, static_cast<IOPCCommon*>(this));
  trace.Line(u"[in] LocaleID = %d", lcid);
  const COpcRequestGuard guard;
  if (Refused(guard, trace)) return E_FAIL;
  if (!IsLocaleSupported(lcid)) {
    trace.Line(kLocaleNotSupported, E_INVALIDARG);
    return E_INVALIDARG;
  }
  {
    std::lock_guard lock(m_dataLock);
    m_locale = lcid;
  }
  trace.Line(kSucceededLine, S_OK);
  return S_OK;
}

HRESULT COpcServer::GetLocaleID(LCID* lcid) {
  COpcTrace trace(*m_module.Services());
  trace.Begin(2, u"IOPCCommon::GetLocaleID ()", m_clientId, static_cast<IOPCCommon*>(this));
  const COpcRequestGuard guard;
  if (Refused(guard, trace)) return E_FAIL;
  if (lcid == nullptr) return InvalidArguments(trace);
  *lcid = GetLocale();
  trace.Line(kSucceededLine, S_OK);
  trace.Line(u"[out] LocaleID = %d", *lcid);
  return S_OK;
}

HRESULT COpcServer::QueryAvailableLocaleIDs(DWORD* count, LCID** lcids) {
  COpcTrace trace(*m_module.Services());
  trace.Begin(3, u"IOPCCommon::QueryAvailableLocaleIDs ()", m_clientId, static_cast<IOPCCommon*>(this));
  const COpcRequestGuard guard;
  if (Refused(guard, trace)) return E_FAIL;
  if (count == nullptr || lcids == nullptr) return InvalidArguments(trace);
  // The block is sized from kSupportedLocales, while the count and the trace loop below use a
  // literal 5. A change to the list must change both.
  auto* list = static_cast<LCID*>(CoTaskMemAlloc(sizeof kSupportedLocales));
  if (list == nullptr) {
    trace.Line(kFailedLine, E_FAIL);
    return E_FAIL;
  }
  std::memcpy(list, kSupportedLocales, sizeof kSupportedLocales);
  *lcids = list;
  *count = 5;
  trace.Line(kSucceededLine, S_OK);
  trace.Line(u"[out] Count = %d", *count);
  for (DWORD i = 0; i < 5; ++i) trace.Line(u"[out] LocaleID [%d] = %d", i, list[i]);
  return S_OK;
}

HRESULT COpcServer::SetClientName(LPCWSTR name) {
  COpcTrace trace(*m_module.Services());
  trace.Begin(4, u"IOPCCommon::SetClientName ()", m_clientId, static_cast<IOPCCommon*>(this));
  trace.Line(u"[in] Name = %s", name != nullptr ? name : u"");
  const COpcRequestGuard guard;
  if (Refused(guard, trace)) return E_FAIL;
  if (name == nullptr) return InvalidArguments(trace);
  // Copying the name can run out of memory; the exception is caught here because none may leave a
  // COM method.
  try {
    std::lock_guard lock(m_dataLock);
    m_clientName = name;
  } catch (...) {
    trace.Line(kFailedLine, E_FAIL);
    return E_FAIL;
  }
  trace.Line(kSucceededLine, S_OK);
  return S_OK;
}

LCID COpcServer::GetLocale() const {
  std::lock_guard lock(m_dataLock);
  return m_locale;
}

std::u16string COpcServer::GetClientName() const {
  std::lock_guard lock(m_dataLock);
  return m_clientName;
}

DWORD COpcServer::GetGroupCount() const {
  std::lock_guard lock(m_dataLock);
  return m_groupCount;
}

void COpcServer::SetLastUpdateTime() {
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  // A FILETIME is two 32-bit halves. Writing and reading it under the lock keeps a reader from
  // combining the halves of two different times.
  std::lock_guard lock(m_dataLock);
  m_lastUpdate = now;
}

FILETIME COpcServer::GetLastUpdateTime() const {
  std::lock_guard lock(m_dataLock);
  return m_lastUpdate;
}

void COpcServer::SetLocale(LCID lcid) {
  std::lock_guard lock(m_dataLock);
  m_locale = lcid;
}

// Counts a listed group twice, for this client and for the whole module. The data lock is released
// before the module is called.
void COpcServer::CountGroupAdded() {
  {
    std::lock_guard lock(m_dataLock);
    ++m_groupCount;
  }
  m_module.IncrementGroupCount();
}

bool COpcServer::RemoveGroupFromList(COpcGroup* group) {
  {
    std::lock_guard lock(m_groupLock);
    // Only the caller that really erased the group goes on to count it out, so two removals of one
    // group lower the counts once.
    if (std::erase(m_groups, group) == 0) return false;
  }
  CountGroupRemoved();
  return true;
}

void COpcServer::CountGroupRemoved() {
  {
    std::lock_guard lock(m_dataLock);
    // The count is unsigned: lowering it from 0 would wrap to 4294967295.
    if (m_groupCount > 0) --m_groupCount;
  }
  m_module.DecrementGroupCount();
}

bool COpcServer::ListGroupNamed(COpcGroup* group, const char16_t* name) {
  {
    // One hold of the list lock for the name's test and the listing, so that two groups never
    // get one name.
    std::lock_guard lock(m_groupLock);
    if (name == nullptr || *name == 0) {
      group->StoreName(MakeUniqueGroupName());
    } else if (HasGroupNamed(name)) {
      return false;
    } else {
      group->StoreName(name);
    }
    // Newest first, the order that CreateGroupEnumerator reverses.
    m_groups.insert(m_groups.begin(), group);
  }
  CountGroupAdded();
  return true;
}

bool COpcServer::RenameGroup(COpcGroup* group, const char16_t* name) {
  // Held across test and change, so no other group can take the name in between. HasGroupNamed
  // locks m_groupLock again on the same thread, so the mutex has to be recursive. The present name
  // of a listed group counts as taken too, even for that group itself.
  std::lock_guard lock(m_groupLock);
  if (HasGroupNamed(name)) return false;
  group->StoreName(name);
  return true;
}

bool COpcServer::HasGroupNamed(const std::u16string& name) const {
  std::lock_guard lock(m_groupLock);
  for (const COpcGroup* group : m_groups) {
    if (group->GetName() == name) return true;
  }
  return false;
}

// Tries Group0, Group1 and so on and returns the first free name, so gaps are filled: with Group0
// and Group2 listed the result is Group1. The name is sure to be free only while the caller holds
// m_groupLock, as ListGroupNamed does.
std::u16string COpcServer::MakeUniqueGroupName() const {
  std::lock_guard lock(m_groupLock);
  for (unsigned counter = 0;; ++counter) {
    std::u16string name = u"Group";
    for (const char digit : std::to_string(counter)) name += static_cast<char16_t>(digit);
    if (!HasGroupNamed(name)) return name;
  }
}

// Gives callers a copy of the list to walk without the lock, which they need because calls on a
// group may lead back into this server. Each group returned carries a reference that the caller
// must release.
std::vector<COpcGroup*> COpcServer::ReferencedGroups() const {
  std::lock_guard lock(m_groupLock);
  std::vector<COpcGroup*> groups;
  groups.reserve(m_groups.size());
  for (COpcGroup* group : m_groups) {
    if (group->TryAddRef()) groups.push_back(group);
  }
  return groups;
}

void COpcServer::UnlistAndRelease(COpcGroup* group, bool unlist) {
  if (unlist) RemoveGroupFromList(group);
  // MarkRemoved decides whether the server's reference is still there to drop, so a group whose
  // removal was deferred earlier does not lose it a second time. Callers hold a reference of their
  // own, which keeps the group valid throughout.
  if (group->MarkRemoved()) group->Release();
}

// Returns true only when the client's callback accepted the shutdown request; its groups then stay
// listed for the client to release. If there is no callback, or it fails, the client is taken as
// gone and everything it holds is torn down here.
bool COpcServer::SendShutdownNotice() {
  // The groups are stopped without the list lock held: an update thread may be in a client's
  // callback that calls this server.
  for (COpcGroup* group : ReferencedGroups()) {
    group->StopForShutdown();
    group->Release();
  }
  // Here the groups are only stopped: they stay listed and the client stays counted.
  if (!m_shutdownContainerMade) return false;
  if (const auto callback = m_shutdown.Get<IOPCShutdown>()) {
    if (SUCCEEDED(callback->ShutdownRequest(u"Server is shutting down"))) return true;
  }
  m_opcClient = false;
  DisconnectGroups();
  ReleaseGroups();
  // The exchange lets only one caller see true, and a later Release finds false, so the services
  // are told of the disconnection once.
  if (m_counted.exchange(false)) m_module.Services()->ClientDisconnected();
  return false;
}

// Cuts remote clients off from their groups but leaves the groups listed, so ReleaseGroups can
// still find them.
void COpcServer::DisconnectGroups() {
  for (COpcGroup* group : ReferencedGroups()) {
    CoDisconnectObject(group->Identity(), 0);
    group->Release();
  }
}

void COpcServer::ReleaseGroups() {
  for (COpcGroup* group : ReferencedGroups()) {
    // The items go first, then the link to this server, so that a group kept alive by a client's
    // reference cannot reach a server that Release is about to delete. The reference from
    // ReferencedGroups is dropped last.
    group->ReleaseAllItems();
    group->DetachServer();
    UnlistAndRelease(group, true);
    group->Release();
  }
}

void COpcServer::ReleaseAfterShutdown() {
  // This has to come first: ReleaseGroups empties the list, and DisconnectGroups would then find
  // nothing to cut off.
  DisconnectGroups();
  // A client in this process holds its groups without a proxy, which the disconnection would
  // have destroyed: their items go now, before the project that their tags belong to.
  ReleaseGroups();
  if (m_counted.exchange(false)) m_module.Services()->ClientDisconnected();
}

}  // namespace nx::opc
