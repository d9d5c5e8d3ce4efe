// A small OPC DA server for the tests: a server object with groups, a shutdown connection
// point, item management and the OPC DA 1.0 data-advise path, and the handles a test needs to
// act as the server's own code (sending a data stream, shutting down, forcing a group out).
// Its calls go through one call site (tests/sim/call_site.h), which records them and whose
// plan the test sets: a call answers the plan's result code instead ("GetStatus" failing) or
// hangs until released, an item ("AddItem", one call each) is refused with the plan's code,
// and a read's completion ("Read") or a data change ("OnDataChange") comes late or never.
#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/com/class_registry.h"
#include "platform/com/com_object.h"
#include "platform/com/com_ptr.h"
#include "platform/com/connection_points.h"
#include "platform/com/data_object.h"
#include "platform/com/disconnect.h"
#include "platform/com/task_memory.h"
#include "platform/opc/da10_formats.h"
#include "platform/opc/da10_stream.h"
#include "platform/opc/opc_common.h"
#include "platform/opc/opc_da.h"
#include "platform/opc/opc_errors.h"
#include "platform/ui/clipboard_formats.h"
#include "tests/sim/call_site.h"

namespace nx::opc::testing {

using com::AnswerInterface;
using com::ComObject;
using com::ComPtr;

inline constexpr CLSID CLSID_FakeOpcServer{
    0x6A1F0300, 0x1111, 0x4222, {0x83, 0x33, 0x44, 0x44, 0x55, 0x55, 0x66, 0x30}};

struct Counters {
  std::atomic<int> serversDestroyed{0};
  std::atomic<int> groupsDestroyed{0};
};

// What the plan makes of call `name`: its result code in place of the server's own, after a
// hang when the plan says so.
inline std::optional<HRESULT> Planned(sim::CallSite& calls, const char* name, std::string text = {}) {
  const std::optional<long> result = calls.Enter(name, std::move(text)).result;
  return result ? std::optional(static_cast<HRESULT>(*result)) : std::nullopt;
}

class FakeGroup final : public ComObject<IOPCGroupStateMgt, IDataObject, IOPCItemMgt, IOPCAsyncIO2> {
 public:
  FakeGroup(Counters& counters, sim::CallSite& calls, std::u16string name, OPCHANDLE clientGroup)
      : m_counters(counters), m_calls(calls), m_name(std::move(name)), m_clientGroup(clientGroup) {
    m_container.Add(m_dataCallbackPoint);
  }

  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (object == nullptr) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IOPCGroupStateMgt) {
      return AnswerInterface(static_cast<IOPCGroupStateMgt*>(this), object);
    }
    if (iid == IID_IDataObject) return AnswerInterface(static_cast<IDataObject*>(this), object);
    if (iid == IID_IOPCItemMgt) return AnswerInterface(static_cast<IOPCItemMgt*>(this), object);
    if (iid == IID_IOPCAsyncIO2) return AnswerInterface(static_cast<IOPCAsyncIO2*>(this), object);
    if (iid == IID_IConnectionPointContainer) return AnswerInterface(&m_container, object);
    return AnswerInterface(nullptr, object);
  }

  // IOPCItemMgt: items are added (each one a call "AddItem" with its item ID, refused with
  // the plan's code) and nothing else.
  HRESULT AddItems(DWORD count, OPCITEMDEF* items, OPCITEMRESULT** results, HRESULT** errors) override {
    if (auto planned = Planned(m_calls, "AddItems")) return *planned;
    if (count == 0 || items == nullptr || results == nullptr || errors == nullptr) return E_INVALIDARG;
    *results = static_cast<OPCITEMRESULT*>(CoTaskMemAlloc(count * sizeof(OPCITEMRESULT)));
    *errors = static_cast<HRESULT*>(CoTaskMemAlloc(count * sizeof(HRESULT)));
    if (*results == nullptr || *errors == nullptr) return E_OUTOFMEMORY;
    HRESULT all = S_OK;
    for (DWORD i = 0; i < count; ++i) {
      const std::u16string id = items[i].szItemID != nullptr ? items[i].szItemID : u"";
      (*results)[i] = OPCITEMRESULT{};
      (*errors)[i] = Planned(m_calls, "AddItem", "AddItem " + std::string(id.begin(), id.end())).value_or(S_OK);
      if (FAILED((*errors)[i])) {
        all = S_FALSE;
        continue;
      }
      (*results)[i].hServer = ++m_lastItem;
      (*results)[i].vtCanonicalDataType = VT_BSTR;
      (*results)[i].dwAccessRights = OPC_READABLE | OPC_WRITEABLE;
    }
    return all;
  }
  HRESULT ValidateItems(DWORD, OPCITEMDEF*, BOOL, OPCITEMRESULT**, HRESULT**) override { return E_NOTIMPL; }
  HRESULT RemoveItems(DWORD, OPCHANDLE*, HRESULT**) override { return E_NOTIMPL; }
  HRESULT SetActiveState(DWORD, OPCHANDLE*, BOOL, HRESULT**) override { return E_NOTIMPL; }
  HRESULT SetClientHandles(DWORD, OPCHANDLE*, OPCHANDLE*, HRESULT**) override { return E_NOTIMPL; }
  HRESULT SetDatatypes(DWORD, OPCHANDLE*, VARTYPE*, HRESULT**) override { return E_NOTIMPL; }
  HRESULT CreateEnumerator(REFIID, LPUNKNOWN*) override { return E_NOTIMPL; }

  // IOPCAsyncIO2: reads only. Each item reads as its server handle; the completion goes to the
  // data callbacks at once, late or never, as the plan of "Read" says.
  HRESULT Read(DWORD count, OPCHANDLE* serverItems, DWORD transactionId, DWORD* cancelId, HRESULT** errors) override {
    const sim::CallOutcome outcome = m_calls.Enter("Read", "Read " + std::to_string(transactionId));
    if (outcome.result) return static_cast<HRESULT>(*outcome.result);
    if (count == 0 || serverItems == nullptr || cancelId == nullptr || errors == nullptr) return E_INVALIDARG;
    *errors = static_cast<HRESULT*>(CoTaskMemAlloc(count * sizeof(HRESULT)));
    if (*errors == nullptr) return E_OUTOFMEMORY;
    std::fill_n(*errors, count, S_OK);
    *cancelId = transactionId;
    if (!outcome.callback) return S_OK;
    std::vector<OPCHANDLE> items(serverItems, serverItems + count);
    auto complete = [this, transactionId, items, sinks = m_dataCallbackPoint.Sinks<IOPCDataCallback>()] {
      std::vector<VARIANT> values(items.size());
      for (std::size_t i = 0; i < items.size(); ++i) {
        values[i].vt = VT_I4;
        values[i].lVal = static_cast<LONG>(items[i]);
      }
      std::vector<WORD> qualities(items.size(), OPC_QUALITY_GOOD);
      std::vector<FILETIME> times(items.size(), FILETIME{1, 2});
      std::vector<HRESULT> results(items.size(), S_OK);
      std::vector<OPCHANDLE> clients = items;
      for (const auto& sink : sinks) {
        sink->OnReadComplete(transactionId, m_clientGroup, S_OK, S_OK, static_cast<DWORD>(items.size()), clients.data(),
                             values.data(), qualities.data(), times.data(), results.data());
      }
    };
    if (outcome.callbackAfterMs == 0) {
      complete();
    } else {
      m_late.emplace_back([complete, delay = outcome.callbackAfterMs] {
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        complete();
      });
    }
    return S_OK;
  }
  HRESULT Write(DWORD, OPCHANDLE*, VARIANT*, DWORD, DWORD*, HRESULT**) override { return E_NOTIMPL; }
  HRESULT Refresh2(OPCDATASOURCE, DWORD, DWORD*) override { return E_NOTIMPL; }
  HRESULT Cancel2(DWORD) override { return E_NOTIMPL; }
  HRESULT SetEnable(BOOL) override { return E_NOTIMPL; }
  HRESULT GetEnable(BOOL*) override { return E_NOTIMPL; }

  // IOPCGroupStateMgt
  HRESULT GetState(DWORD* updateRate, BOOL* active, LPWSTR* name, LONG*, FLOAT*, DWORD*, OPCHANDLE* clientGroup,
                   OPCHANDLE*) override {
    if (updateRate != nullptr) *updateRate = 1000;
    if (active != nullptr) *active = TRUE;
    if (clientGroup != nullptr) *clientGroup = m_clientGroup;
    if (name != nullptr) {
      const std::size_t bytes = (m_name.size() + 1) * sizeof(char16_t);
      *name = static_cast<LPWSTR>(CoTaskMemAlloc(bytes));
      if (*name == nullptr) return E_OUTOFMEMORY;
      std::copy_n(m_name.c_str(), m_name.size() + 1, *name);
    }
    return S_OK;
  }
  HRESULT SetState(DWORD*, DWORD*, BOOL*, LONG*, FLOAT*, DWORD*, OPCHANDLE*) override { return E_NOTIMPL; }
  HRESULT SetName(LPCWSTR name) override {
    if (name == nullptr) return E_INVALIDARG;
    m_name = name;
    return S_OK;
  }
  HRESULT CloneGroup(LPCWSTR, REFIID, LPUNKNOWN*) override { return E_NOTIMPL; }

  // IDataObject: only the OPC DA 1.0 data advise.
  HRESULT GetData(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  HRESULT GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  HRESULT QueryGetData(FORMATETC*) override { return E_NOTIMPL; }
  HRESULT GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) override { return E_NOTIMPL; }
  HRESULT SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
  HRESULT EnumFormatEtc(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
  HRESULT DAdvise(FORMATETC* format, DWORD, IAdviseSink* sink, DWORD* connection) override {
    if (format == nullptr || sink == nullptr || connection == nullptr) return E_POINTER;
    if (format->tymed != TYMED_HGLOBAL || format->dwAspect != DVASPECT_CONTENT || format->lindex != -1) {
      return DV_E_FORMATETC;
    }
    if (format->cfFormat != RegisterClipboardFormatW(kFormatDataTime)) return OLE_E_ADVISENOTSUPPORTED;
    if (m_dataSink) return CONNECT_E_ADVISELIMIT;
    const HRESULT result = sink->QueryInterface(IID_IAdviseSink, m_dataSink.ReceiveVoid());
    if (SUCCEEDED(result)) *connection = format->cfFormat;
    return result;
  }
  HRESULT DUnadvise(DWORD) override {
    m_dataSink.Reset();
    return S_OK;
  }
  HRESULT EnumDAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }

  // Sends one item's value in a time-stamped data stream, as the group's update thread does:
  // at once, late (the call returns when it has gone) or never, as the plan of "OnDataChange"
  // says.
  void SendTimedValue(OPCHANDLE clientItem, const VARIANT& value, WORD quality) {
    const sim::CallOutcome outcome = m_calls.Enter("OnDataChange");
    if (!m_dataSink || !outcome.callback) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(outcome.callbackAfterMs));
    std::vector<std::uint8_t> image;
    bytes::ByteWriter out(image);
    const DWORD valueOffset = kGroupHeaderSize + kItemHeaderWithTimeSize;
    WriteGroupHeader(
        out, OPCGROUPHEADER{static_cast<DWORD>(valueOffset + ValueImageSize(value)), 1, m_clientGroup, 0, S_OK});
    WriteItemHeader(out, OPCITEMHEADER1{clientItem, valueOffset, quality, 0, FILETIME{1, 2}});
    WriteValue(out, value, StringLength::Characters);
    HGLOBAL memory = GlobalAlloc(GMEM_FIXED, image.size());
    if (memory == nullptr) return;
    std::copy(image.begin(), image.end(), static_cast<std::uint8_t*>(GlobalLock(memory)));
    GlobalUnlock(memory);
    FORMATETC format{static_cast<CLIPFORMAT>(RegisterClipboardFormatW(kFormatDataTime)), nullptr, DVASPECT_CONTENT, -1,
                     TYMED_HGLOBAL};
    STGMEDIUM medium{};
    medium.tymed = TYMED_HGLOBAL;
    medium.hGlobal = memory;
    m_dataSink->OnDataChange(&format, &medium);
    GlobalFree(memory);
  }

 private:
  ~FakeGroup() override {
    for (std::thread& late : m_late) late.join();
    ++m_counters.groupsDestroyed;
  }

  Counters& m_counters;
  sim::CallSite& m_calls;
  std::u16string m_name;
  OPCHANDLE m_clientGroup;
  OPCHANDLE m_lastItem = 0;
  ComPtr<IAdviseSink> m_dataSink;
  com::ConnectionPointContainer m_container{*static_cast<IOPCGroupStateMgt*>(this)};
  com::ConnectionPoint m_dataCallbackPoint{*static_cast<IOPCGroupStateMgt*>(this), m_container, IID_IOPCDataCallback,
                                           1};
  std::vector<std::thread> m_late;  // completions on their way
};

class FakeServer final : public ComObject<IOPCServer, IOPCCommon> {
 public:
  FakeServer(Counters& counters, sim::CallSite& calls) : m_counters(counters), m_calls(calls) {
    m_container.Add(m_shutdownPoint);
  }

  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (object == nullptr) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IOPCServer) return AnswerInterface(static_cast<IOPCServer*>(this), object);
    if (iid == IID_IOPCCommon) return AnswerInterface(static_cast<IOPCCommon*>(this), object);
    if (iid == IID_IConnectionPointContainer) return AnswerInterface(&m_container, object);
    return AnswerInterface(nullptr, object);
  }

  // IOPCServer
  HRESULT AddGroup(LPCWSTR name, BOOL, DWORD requestedUpdateRate, OPCHANDLE clientGroup, LONG*, FLOAT*, DWORD,
                   OPCHANDLE* serverGroup, DWORD* revisedUpdateRate, REFIID iid, LPUNKNOWN* group) override {
    if (auto planned = Planned(m_calls, "AddGroup")) return *planned;
    if (serverGroup == nullptr || revisedUpdateRate == nullptr || group == nullptr) return E_INVALIDARG;
    auto made = ComPtr<FakeGroup>::Share(new FakeGroup(m_counters, m_calls, name != nullptr ? name : u"", clientGroup));
    const HRESULT result = made->QueryInterface(iid, reinterpret_cast<void**>(group));
    if (FAILED(result)) return result;
    *serverGroup = ++m_lastHandle;
    *revisedUpdateRate = requestedUpdateRate < 10 ? 10 : requestedUpdateRate;
    m_groups[*serverGroup] = made;
    return *revisedUpdateRate == requestedUpdateRate ? S_OK : OPC_S_UNSUPPORTEDRATE;
  }
  HRESULT GetErrorString(HRESULT, LCID, LPWSTR*) override { return E_NOTIMPL; }
  HRESULT GetGroupByName(LPCWSTR, REFIID, LPUNKNOWN*) override { return E_NOTIMPL; }
  HRESULT GetStatus(OPCSERVERSTATUS** status) override {
    if (auto planned = Planned(m_calls, "GetStatus")) return *planned;
    if (status == nullptr) return E_INVALIDARG;
    *status = static_cast<OPCSERVERSTATUS*>(CoTaskMemAlloc(sizeof(OPCSERVERSTATUS)));
    if (*status == nullptr) return E_OUTOFMEMORY;
    **status = OPCSERVERSTATUS{};
    (*status)->dwServerState = OPC_STATUS_RUNNING;
    (*status)->dwGroupCount = static_cast<DWORD>(m_groups.size());
    return S_OK;
  }
  HRESULT RemoveGroup(OPCHANDLE serverGroup, BOOL force) override {
    if (auto planned = Planned(m_calls, "RemoveGroup")) return *planned;
    const auto found = m_groups.find(serverGroup);
    if (found == m_groups.end()) return E_INVALIDARG;
    if (force) CoDisconnectObject(static_cast<IOPCGroupStateMgt*>(found->second.Get()), 0);
    m_groups.erase(found);
    return S_OK;
  }
  HRESULT CreateGroupEnumerator(OPCENUMSCOPE, REFIID, LPUNKNOWN*) override { return E_NOTIMPL; }

  // IOPCCommon
  HRESULT SetLocaleID(LCID) override { return E_NOTIMPL; }
  HRESULT GetLocaleID(LCID*) override { return E_NOTIMPL; }
  HRESULT QueryAvailableLocaleIDs(DWORD*, LCID**) override { return E_NOTIMPL; }
  HRESULT GetErrorString(HRESULT, LPWSTR*) override { return E_NOTIMPL; }
  HRESULT SetClientName(LPCWSTR name) override {
    if (auto planned = Planned(m_calls, "SetClientName")) return *planned;
    if (name == nullptr) return E_INVALIDARG;
    clientName = name;
    return S_OK;
  }

  // What the server's own code does: tell the clients it shuts down; reach a group.
  void SendShutdownNotice() {
    for (const auto& sink : m_shutdownPoint.Sinks<IOPCShutdown>()) sink->ShutdownRequest(u"Server is shutting down");
  }
  FakeGroup* Group(OPCHANDLE serverGroup) {
    const auto found = m_groups.find(serverGroup);
    return found == m_groups.end() ? nullptr : found->second.Get();
  }

  std::u16string clientName;

 private:
  ~FakeServer() override { ++m_counters.serversDestroyed; }

  Counters& m_counters;
  sim::CallSite& m_calls;
  OPCHANDLE m_lastHandle = 0;
  std::map<OPCHANDLE, ComPtr<FakeGroup>> m_groups;
  com::ConnectionPointContainer m_container{*static_cast<IOPCServer*>(this)};
  com::ConnectionPoint m_shutdownPoint{*static_cast<IOPCServer*>(this), m_container, IID_IOPCShutdown, 1};
};

class FakeServerFactory final : public ComObject<IClassFactory> {
 public:
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (object == nullptr) return E_POINTER;
    return AnswerInterface(iid == IID_IUnknown || iid == IID_IClassFactory ? this : nullptr, object);
  }
  HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) override {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    if (outer != nullptr) return CLASS_E_NOAGGREGATION;
    auto* created = new FakeServer(counters, calls);
    created->AddRef();
    const HRESULT result = created->QueryInterface(iid, object);
    last = created;
    created->Release();
    return result;
  }
  HRESULT LockServer(BOOL) override { return S_OK; }

  Counters counters;
  sim::CallSite calls;         // of every server and group it makes
  FakeServer* last = nullptr;  // the server's own view of the last object made
};

}  // namespace nx::opc::testing
