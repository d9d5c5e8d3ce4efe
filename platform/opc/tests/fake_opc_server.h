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
#include <mutex>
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
#include "platform/com/enumerators.h"
#include "platform/com/task_memory.h"
#include "platform/opc/da10_formats.h"
#include "platform/opc/da10_stream.h"
#include "platform/opc/opc_common.h"
#include "platform/opc/opc_da.h"
#include "platform/opc/opc_errors.h"
#include "platform/sync/ordered_mutex.h"
#include "platform/ui/clipboard_formats.h"
#include "tests/sim/call_site.h"

namespace nx::opc::testing {

using com::AnswerInterface;
using com::ComObject;
using com::ComPtr;

inline constexpr CLSID CLSID_FakeOpcServer{
    0x6A1F0300, 0x1111, 0x4222, {0x83, 0x33, 0x44, 0x44, 0x55, 0x55, 0x66, 0x30}};

// What every server and group of one factory share: counts of destroyed objects and the
// server's address space as the test sets it before any client connects.
struct Counters {
  std::atomic<int> serversDestroyed{0};
  std::atomic<int> groupsDestroyed{0};
  // The canonical type of an item ID (VT_BSTR when not listed).
  std::map<std::u16string, VARTYPE> canonicalTypes;
  // The access rights of an item ID (readable and writeable when not listed), and the IDs
  // the server does not know (added or validated: OPC_E_UNKNOWNITEMID).
  std::map<std::u16string, DWORD> accessRights;
  std::vector<std::u16string> unknownItems;
  // Groups answer no IOPCDataCallback connection point: clients take the OPC DA 1.0 path.
  bool refuseDataCallback = false;
  // The address space the server browses: one path per leaf, its levels joined by '/'; an
  // item's ID joins them by '.'. A flat space lists every path as a leaf name of its own.
  std::vector<std::u16string> browsePaths;
  bool flatSpace = false;
  // The server answers its browse interface (which other tests expect it not to).
  bool answersBrowse = false;
  // Groups answer no item management.
  bool refuseItemManagement = false;
};

// What the plan makes of call `name`: its result code in place of the server's own, after a
// hang when the plan says so.
inline std::optional<HRESULT> Planned(sim::CallSite& calls, const char* name, std::string text = {}) {
  const std::optional<long> result = calls.Enter(name, std::move(text)).result;
  return result ? std::optional(static_cast<HRESULT>(*result)) : std::nullopt;
}

class FakeGroup final : public ComObject<IOPCGroupStateMgt, IDataObject, IOPCItemMgt, IOPCAsyncIO2, IOPCAsyncIO> {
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
    if (iid == IID_IOPCItemMgt && !m_counters.refuseItemManagement) {
      return AnswerInterface(static_cast<IOPCItemMgt*>(this), object);
    }
    if (iid == IID_IOPCAsyncIO2) return AnswerInterface(static_cast<IOPCAsyncIO2*>(this), object);
    if (iid == IID_IOPCAsyncIO) return AnswerInterface(static_cast<IOPCAsyncIO*>(this), object);
    if (iid == IID_IConnectionPointContainer && !m_counters.refuseDataCallback) {
      return AnswerInterface(&m_container, object);
    }
    return AnswerInterface(nullptr, object);
  }

  // IOPCItemMgt: items are added (each one a call "AddItem" with its item ID, refused with
  // the plan's code) and nothing else.
  HRESULT AddItems(DWORD count, OPCITEMDEF* items, OPCITEMRESULT** results, HRESULT** errors) override {
    if (auto planned = Planned(m_calls, "AddItems")) return *planned;
    if (const HRESULT made = MakeAnswers(count, items, results, errors); FAILED(made)) return made;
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
      DescribeItem(id, (*results)[i]);
      std::lock_guard lock(m_itemsLock);
      m_items[(*results)[i].hServer] = Item{id, items[i].hClient};
    }
    return all;
  }
  // Each call is "ValidateItems", with the item IDs in its text; an unknown ID fails alone.
  HRESULT ValidateItems(DWORD count, OPCITEMDEF* items, BOOL, OPCITEMRESULT** results, HRESULT** errors) override {
    std::string text = "ValidateItems";
    for (DWORD i = 0; items != nullptr && i < count; ++i) {
      const std::u16string id = items[i].szItemID != nullptr ? items[i].szItemID : u"";
      text += " " + std::string(id.begin(), id.end());
    }
    if (auto planned = Planned(m_calls, "ValidateItems", text)) return *planned;
    if (const HRESULT made = MakeAnswers(count, items, results, errors); FAILED(made)) return made;
    HRESULT all = S_OK;
    for (DWORD i = 0; i < count; ++i) {
      const std::u16string id = items[i].szItemID != nullptr ? items[i].szItemID : u"";
      (*results)[i] = OPCITEMRESULT{};
      const bool unknown = std::find(m_counters.unknownItems.begin(), m_counters.unknownItems.end(), id) !=
                           m_counters.unknownItems.end();
      (*errors)[i] = unknown ? OPC_E_UNKNOWNITEMID : S_OK;
      if (unknown) {
        all = S_FALSE;
        continue;
      }
      DescribeItem(id, (*results)[i]);
    }
    return all;
  }
  // The arrays of an answer about `count` items.
  static HRESULT MakeAnswers(DWORD count, const OPCITEMDEF* items, OPCITEMRESULT** results, HRESULT** errors) {
    if (count == 0 || items == nullptr || results == nullptr || errors == nullptr) return E_INVALIDARG;
    *results = static_cast<OPCITEMRESULT*>(CoTaskMemAlloc(count * sizeof(OPCITEMRESULT)));
    *errors = static_cast<HRESULT*>(CoTaskMemAlloc(count * sizeof(HRESULT)));
    return *results == nullptr || *errors == nullptr ? E_OUTOFMEMORY : S_OK;
  }
  // The item's canonical type and access rights.
  void DescribeItem(const std::u16string& id, OPCITEMRESULT& result) const {
    const auto canonical = m_counters.canonicalTypes.find(id);
    result.vtCanonicalDataType = canonical != m_counters.canonicalTypes.end() ? canonical->second : VT_BSTR;
    const auto rights = m_counters.accessRights.find(id);
    result.dwAccessRights = rights != m_counters.accessRights.end() ? rights->second : OPC_READABLE | OPC_WRITEABLE;
  }
  // Each call is "RemoveItems", with the item IDs in its text.
  HRESULT RemoveItems(DWORD count, OPCHANDLE* serverItems, HRESULT** errors) override {
    std::string text = "RemoveItems";
    {
      std::lock_guard lock(m_itemsLock);
      for (DWORD i = 0; serverItems != nullptr && i < count; ++i) {
        const auto found = m_items.find(serverItems[i]);
        if (found != m_items.end()) text += " " + std::string(found->second.id.begin(), found->second.id.end());
      }
    }
    if (auto planned = Planned(m_calls, "RemoveItems", text)) return *planned;
    if (count == 0 || serverItems == nullptr || errors == nullptr) return E_INVALIDARG;
    *errors = static_cast<HRESULT*>(CoTaskMemAlloc(count * sizeof(HRESULT)));
    if (*errors == nullptr) return E_OUTOFMEMORY;
    std::lock_guard lock(m_itemsLock);
    for (DWORD i = 0; i < count; ++i) (*errors)[i] = m_items.erase(serverItems[i]) != 0 ? S_OK : OPC_E_INVALIDHANDLE;
    return S_OK;
  }
  HRESULT SetActiveState(DWORD, OPCHANDLE*, BOOL, HRESULT**) override { return E_NOTIMPL; }
  HRESULT SetClientHandles(DWORD, OPCHANDLE*, OPCHANDLE*, HRESULT**) override { return E_NOTIMPL; }
  HRESULT SetDatatypes(DWORD, OPCHANDLE*, VARTYPE*, HRESULT**) override { return E_NOTIMPL; }
  HRESULT CreateEnumerator(REFIID, LPUNKNOWN*) override { return E_NOTIMPL; }

  // IOPCAsyncIO2: reads only. Each item reads as its server handle; the completion goes to the
  // data callbacks at once, late or never, as the plan of "Read" says.
  HRESULT Read(DWORD count, OPCHANDLE* serverItems, DWORD transactionId, DWORD* cancelId, HRESULT** errors) override {
    const sim::CallOutcome outcome = m_calls.Enter("Read", "Read " + std::to_string(count) + " items");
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
    Deliver(outcome, complete);
    return S_OK;
  }
  // Writes: the call "Write"; each item's refusal at the request from the plan of "WriteItem
  // <id>" and its completion's error from that of "WriteResult <id>"; the completion comes at
  // once, late or never, as the plan of "Write" says. The values are kept by item ID.
  HRESULT Write(DWORD count, OPCHANDLE* serverItems, VARIANT* values, DWORD transactionId, DWORD* cancelId,
                HRESULT** errors) override {
    const sim::CallOutcome outcome = m_calls.Enter("Write", "Write " + std::to_string(count));
    if (outcome.result) return static_cast<HRESULT>(*outcome.result);
    if (count == 0 || serverItems == nullptr || values == nullptr || cancelId == nullptr || errors == nullptr) {
      return E_INVALIDARG;
    }
    *errors = static_cast<HRESULT*>(CoTaskMemAlloc(count * sizeof(HRESULT)));
    if (*errors == nullptr) return E_OUTOFMEMORY;
    *cancelId = transactionId;
    std::vector<OPCHANDLE> clients;
    std::vector<HRESULT> results;
    HRESULT all = S_OK;
    for (DWORD i = 0; i < count; ++i) {
      const std::optional<std::pair<OPCHANDLE, HRESULT>> accepted = Accept(serverItems[i], values[i], (*errors)[i]);
      if (!accepted) {
        all = S_FALSE;
        continue;
      }
      clients.push_back(accepted->first);
      results.push_back(accepted->second);
    }
    if (!outcome.callback || clients.empty()) return all;
    auto complete = [this, transactionId, clients, results, sinks = m_dataCallbackPoint.Sinks<IOPCDataCallback>()] {
      std::vector<OPCHANDLE> handles = clients;
      std::vector<HRESULT> codes = results;
      for (const auto& sink : sinks) {
        sink->OnWriteComplete(transactionId, m_clientGroup, S_OK, static_cast<DWORD>(handles.size()), handles.data(),
                              codes.data());
      }
    };
    Deliver(outcome, complete);
    return all;
  }

  // The value last written to an item (VT_EMPTY when none was).
  VARIANT Written(const std::u16string& itemId) {
    std::lock_guard lock(m_itemsLock);
    VARIANT copy;
    VariantInit(&copy);
    const auto found = m_written.find(itemId);
    if (found != m_written.end()) VariantCopy(&copy, &found->second);
    return copy;
  }

  // The client's handle of an item ID (0 when it has no such item).
  OPCHANDLE ClientOf(const std::u16string& itemId) {
    std::lock_guard lock(m_itemsLock);
    for (const auto& [server, item] : m_items) {
      if (item.id == itemId) return item.client;
    }
    return 0;
  }
  std::size_t ItemCount() {
    std::lock_guard lock(m_itemsLock);
    return m_items.size();
  }

  // An OPC DA 2.0 data change of the items of `clients`, each with `value`: the sinks'
  // answer (the last one's).
  HRESULT SendDataChange(std::vector<OPCHANDLE> clients, const VARIANT& value, WORD quality,
                         std::optional<OPCHANDLE> group = std::nullopt) {
    std::vector<VARIANT> values(clients.size(), value);
    std::vector<WORD> qualities(clients.size(), quality);
    std::vector<FILETIME> times(clients.size(), FILETIME{3, 4});
    std::vector<HRESULT> errors(clients.size(), S_OK);
    HRESULT answer = S_OK;
    for (const auto& sink : m_dataCallbackPoint.Sinks<IOPCDataCallback>()) {
      answer = sink->OnDataChange(0, group.value_or(m_clientGroup), S_OK, S_OK, static_cast<DWORD>(clients.size()),
                                  clients.data(), values.data(), qualities.data(), times.data(), errors.data());
    }
    return answer;
  }
  OPCHANDLE ClientGroup() const { return m_clientGroup; }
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
    ComPtr<IAdviseSink>* slot = nullptr;
    if (format->cfFormat == RegisterClipboardFormatW(kFormatDataTime)) slot = &m_dataSink;
    if (format->cfFormat == RegisterClipboardFormatW(kFormatWriteComplete)) slot = &m_writeSink;
    if (slot == nullptr) return OLE_E_ADVISENOTSUPPORTED;
    if (*slot) return CONNECT_E_ADVISELIMIT;
    const HRESULT result = sink->QueryInterface(IID_IAdviseSink, slot->ReceiveVoid());
    if (SUCCEEDED(result)) *connection = format->cfFormat;
    return result;
  }
  HRESULT DUnadvise(DWORD connection) override {
    if (connection == RegisterClipboardFormatW(kFormatWriteComplete)) {
      m_writeSink.Reset();
    } else {
      m_dataSink.Reset();
    }
    return S_OK;
  }
  HRESULT EnumDAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }

  // IOPCAsyncIO, the OPC DA 1.0 requests: a read ("Read") completes as a time-stamped data
  // stream with the transaction ID, each item reading as its server handle; a write ("Write",
  // each item's refusal and completion error planned as for IOPCAsyncIO2) completes as a
  // write stream.
  HRESULT Read(DWORD connection, OPCDATASOURCE, DWORD count, OPCHANDLE* serverItems, DWORD* transactionId,
               HRESULT** errors) override {
    const sim::CallOutcome outcome = m_calls.Enter("Read", "Read " + std::to_string(count) + " items");
    if (outcome.result) return static_cast<HRESULT>(*outcome.result);
    if (count == 0 || serverItems == nullptr || transactionId == nullptr || errors == nullptr) return E_INVALIDARG;
    if (connection == 0 || !m_dataSink) return CONNECT_E_NOCONNECTION;
    *errors = static_cast<HRESULT*>(CoTaskMemAlloc(count * sizeof(HRESULT)));
    if (*errors == nullptr) return E_OUTOFMEMORY;
    std::fill_n(*errors, count, S_OK);
    *transactionId = ++m_lastTransaction;
    if (!outcome.callback) return S_OK;
    std::vector<std::pair<OPCHANDLE, LONG>> items;
    {
      std::lock_guard lock(m_itemsLock);
      for (DWORD i = 0; i < count; ++i) {
        const auto found = m_items.find(serverItems[i]);
        items.emplace_back(found != m_items.end() ? found->second.client : 0, static_cast<LONG>(serverItems[i]));
      }
    }
    Deliver(outcome, [this, items, transaction = *transactionId] { SendStream(items, transaction); });
    return S_OK;
  }
  HRESULT Write(DWORD connection, DWORD count, OPCHANDLE* serverItems, VARIANT* values, DWORD* transactionId,
                HRESULT** errors) override {
    const sim::CallOutcome outcome = m_calls.Enter("Write", "Write " + std::to_string(count));
    if (outcome.result) return static_cast<HRESULT>(*outcome.result);
    if (count == 0 || serverItems == nullptr || values == nullptr || transactionId == nullptr || errors == nullptr) {
      return E_INVALIDARG;
    }
    if (connection == 0 || !m_writeSink) return CONNECT_E_NOCONNECTION;
    *errors = static_cast<HRESULT*>(CoTaskMemAlloc(count * sizeof(HRESULT)));
    if (*errors == nullptr) return E_OUTOFMEMORY;
    *transactionId = ++m_lastTransaction;
    std::vector<std::pair<OPCHANDLE, HRESULT>> results;
    HRESULT all = S_OK;
    for (DWORD i = 0; i < count; ++i) {
      const std::optional<std::pair<OPCHANDLE, HRESULT>> accepted = Accept(serverItems[i], values[i], (*errors)[i]);
      if (!accepted) {
        all = S_FALSE;
        continue;
      }
      results.push_back(*accepted);
    }
    if (!outcome.callback || results.empty()) return all;
    Deliver(outcome, [this, results, transaction = *transactionId] { SendWriteStream(results, transaction); });
    return all;
  }
  HRESULT Refresh(DWORD, OPCDATASOURCE, DWORD*) override { return E_NOTIMPL; }
  HRESULT Cancel(DWORD) override { return E_NOTIMPL; }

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
    Hand(m_dataSink, kFormatDataTime, image);
  }

  // A data stream of VT_I4 values to the data advise; a write stream to the write advise.
  void SendStream(const std::vector<std::pair<OPCHANDLE, LONG>>& items, DWORD transactionId) {
    std::vector<std::uint8_t> image;
    bytes::ByteWriter out(image);
    const auto count = static_cast<DWORD>(items.size());
    const DWORD valuesAt = static_cast<DWORD>(kGroupHeaderSize + kItemHeaderWithTimeSize * items.size());
    WriteGroupHeader(out, OPCGROUPHEADER{static_cast<DWORD>(valuesAt + kVariantImageSize * items.size()), count,
                                         m_clientGroup, transactionId, S_OK});
    for (std::size_t i = 0; i < items.size(); ++i) {
      WriteItemHeader(out, OPCITEMHEADER1{items[i].first, static_cast<DWORD>(valuesAt + kVariantImageSize * i),
                                          OPC_QUALITY_GOOD, 0, FILETIME{1, 2}});
    }
    for (const auto& item : items) {
      VARIANT value;
      VariantInit(&value);
      value.vt = VT_I4;
      value.lVal = item.second;
      WriteValue(out, value, StringLength::Characters);
    }
    Hand(m_dataSink, kFormatDataTime, image);
  }
  void SendWriteStream(const std::vector<std::pair<OPCHANDLE, HRESULT>>& results, DWORD transactionId) {
    std::vector<std::uint8_t> image;
    bytes::ByteWriter out(image);
    WriteGroupHeader(out, OPCGROUPHEADERWRITE{static_cast<DWORD>(results.size()), m_clientGroup, transactionId, S_OK});
    for (const auto& [client, error] : results) WriteItemHeader(out, OPCITEMHEADERWRITE{client, error});
    Hand(m_writeSink, kFormatWriteComplete, image);
  }

 private:
  // One item of a write: refused (nothing, *error its code) or accepted with its value kept,
  // and its client handle and completion error.
  std::optional<std::pair<OPCHANDLE, HRESULT>> Accept(OPCHANDLE serverItem, const VARIANT& value, HRESULT& error) {
    Item item;
    {
      std::lock_guard lock(m_itemsLock);
      const auto found = m_items.find(serverItem);
      if (found != m_items.end()) item = found->second;
    }
    const std::string id(item.id.begin(), item.id.end());
    error = item.id.empty() ? OPC_E_INVALIDHANDLE : Planned(m_calls, "WriteItem", "WriteItem " + id).value_or(S_OK);
    if (FAILED(error)) return std::nullopt;
    {
      std::lock_guard lock(m_itemsLock);
      VariantCopy(&m_written[item.id], &value);
    }
    return std::pair(item.client, Planned(m_calls, "WriteResult", "WriteResult " + id).value_or(S_OK));
  }

  // The stream in global memory to the sink, freed after the call.
  static void Hand(const ComPtr<IAdviseSink>& sink, const char16_t* formatName,
                   const std::vector<std::uint8_t>& image) {
    if (!sink) return;
    HGLOBAL memory = GlobalAlloc(GMEM_FIXED, image.size());
    if (memory == nullptr) return;
    std::copy(image.begin(), image.end(), static_cast<std::uint8_t*>(GlobalLock(memory)));
    GlobalUnlock(memory);
    FORMATETC format{static_cast<CLIPFORMAT>(RegisterClipboardFormatW(formatName)), nullptr, DVASPECT_CONTENT, -1,
                     TYMED_HGLOBAL};
    STGMEDIUM medium{};
    medium.tymed = TYMED_HGLOBAL;
    medium.hGlobal = memory;
    sink->OnDataChange(&format, &medium);
    GlobalFree(memory);
  }

  ~FakeGroup() override {
    for (std::thread& late : m_late) late.join();
    for (auto& [id, value] : m_written) VariantClear(&value);
    ++m_counters.groupsDestroyed;
  }

  struct Item {
    std::u16string id;
    OPCHANDLE client = 0;
  };

  // A completion at once, or late on a thread of its own, as the call's outcome says.
  template <typename Completion>
  void Deliver(const sim::CallOutcome& outcome, Completion complete) {
    if (outcome.callbackAfterMs == 0) {
      complete();
      return;
    }
    m_late.emplace_back([complete, delay = outcome.callbackAfterMs] {
      std::this_thread::sleep_for(std::chrono::milliseconds(delay));
      complete();
    });
  }

  Counters& m_counters;
  sim::CallSite& m_calls;
  std::u16string m_name;
  OPCHANDLE m_clientGroup;
  OPCHANDLE m_lastItem = 0;
  sync::OrderedMutex m_itemsLock{sync::LockLevel::kDriverLeaf};
  std::map<OPCHANDLE, Item> m_items;
  std::map<std::u16string, VARIANT> m_written;
  ComPtr<IAdviseSink> m_dataSink;
  ComPtr<IAdviseSink> m_writeSink;
  DWORD m_lastTransaction = 0;
  com::ConnectionPointContainer m_container{*static_cast<IOPCGroupStateMgt*>(this)};
  com::ConnectionPoint m_dataCallbackPoint{*static_cast<IOPCGroupStateMgt*>(this), m_container, IID_IOPCDataCallback,
                                           1};
  std::vector<std::thread> m_late;  // completions on their way
};

class FakeServer final : public ComObject<IOPCServer, IOPCCommon, IOPCBrowseServerAddressSpace> {
 public:
  FakeServer(Counters& counters, sim::CallSite& calls) : m_counters(counters), m_calls(calls) {
    m_container.Add(m_shutdownPoint);
  }

  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (object == nullptr) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IOPCServer) return AnswerInterface(static_cast<IOPCServer*>(this), object);
    if (iid == IID_IOPCCommon) return AnswerInterface(static_cast<IOPCCommon*>(this), object);
    if (iid == IID_IOPCBrowseServerAddressSpace && m_counters.answersBrowse) {
      return AnswerInterface(static_cast<IOPCBrowseServerAddressSpace*>(this), object);
    }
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
    std::lock_guard lock(m_groupsLock);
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
    std::lock_guard lock(m_groupsLock);
    (*status)->dwGroupCount = static_cast<DWORD>(m_groups.size());
    return S_OK;
  }
  HRESULT RemoveGroup(OPCHANDLE serverGroup, BOOL force) override {
    if (auto planned = Planned(m_calls, "RemoveGroup")) return *planned;
    ComPtr<FakeGroup> removed;
    {
      std::lock_guard lock(m_groupsLock);
      const auto found = m_groups.find(serverGroup);
      if (found == m_groups.end()) return E_INVALIDARG;
      removed = found->second;
      m_groups.erase(found);
    }
    if (force) CoDisconnectObject(static_cast<IOPCGroupStateMgt*>(removed.Get()), 0);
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

  // IOPCBrowseServerAddressSpace. Every call records its arguments ("BrowseOPCItemIDs" as
  // "type filter vartype access").
  HRESULT QueryOrganization(OPCNAMESPACETYPE* type) override {
    if (auto planned = Planned(m_calls, "QueryOrganization")) return *planned;
    if (type == nullptr) return E_INVALIDARG;
    *type = m_counters.flatSpace ? OPC_NS_FLAT : OPC_NS_HIERARCHIAL;
    return S_OK;
  }
  HRESULT ChangeBrowsePosition(OPCBROWSEDIRECTION direction, LPCWSTR name) override {
    const std::u16string text = name != nullptr ? name : u"";
    if (auto planned = Planned(m_calls, "ChangeBrowsePosition", Narrow(text))) return *planned;
    if (m_counters.flatSpace) return E_FAIL;
    std::lock_guard lock(m_browseLock);
    if (direction == OPC_BROWSE_UP) {
      if (m_position.empty()) return E_FAIL;
      m_position.pop_back();
      return S_OK;
    }
    if (direction != OPC_BROWSE_DOWN) return E_INVALIDARG;
    const std::vector<std::u16string> branches = Children(true);
    if (std::find(branches.begin(), branches.end(), text) == branches.end()) return E_INVALIDARG;
    m_position.push_back(text);
    return S_OK;
  }
  HRESULT BrowseOPCItemIDs(OPCBROWSETYPE type, LPCWSTR filter, VARTYPE vartype, DWORD access,
                           LPENUMSTRING* names) override {
    const std::u16string pattern = filter != nullptr ? filter : u"";
    if (auto planned = Planned(m_calls, "BrowseOPCItemIDs",
                               std::to_string(type) + " " + Narrow(pattern) + " " + std::to_string(vartype) + " " +
                                   std::to_string(access))) {
      return *planned;
    }
    if (names == nullptr) return E_INVALIDARG;
    std::vector<std::u16string> found;
    {
      std::lock_guard lock(m_browseLock);
      if (type == OPC_FLAT) {
        found = m_counters.browsePaths;
      } else if (!m_counters.flatSpace) {
        found = Children(type == OPC_BRANCH);
      }
    }
    std::erase_if(found, [&](const std::u16string& name) { return !Matches(pattern, name); });
    return com::Enumerator<com::StringElements>::Create(nullptr, std::move(found), names);
  }
  HRESULT GetItemID(LPWSTR name, LPWSTR* itemId) override {
    const std::u16string text = name != nullptr ? name : u"";
    if (auto planned = Planned(m_calls, "GetItemID", Narrow(text))) return *planned;
    if (itemId == nullptr) return E_INVALIDARG;
    std::u16string id;
    {
      std::lock_guard lock(m_browseLock);
      for (const std::u16string& level : m_position) id += level + u".";
    }
    id += text;
    com::StringElements::HandOut(id, *itemId);
    return *itemId != nullptr ? S_OK : E_OUTOFMEMORY;
  }
  HRESULT BrowseAccessPaths(LPCWSTR, LPENUMSTRING*) override { return E_NOTIMPL; }

  // The clients that listen for the shutdown notice (0 once every client has let go).
  std::size_t ShutdownListeners() { return m_shutdownPoint.Sinks<IOPCShutdown>().size(); }

  // What the server's own code does: tell the clients it shuts down; reach a group.
  void SendShutdownNotice() {
    for (const auto& sink : m_shutdownPoint.Sinks<IOPCShutdown>()) sink->ShutdownRequest(u"Server is shutting down");
  }
  // The group (held for the caller: the client may remove it meanwhile).
  ComPtr<FakeGroup> Group(OPCHANDLE serverGroup) {
    std::lock_guard lock(m_groupsLock);
    const auto found = m_groups.find(serverGroup);
    return found == m_groups.end() ? ComPtr<FakeGroup>() : found->second;
  }
  // Every group the server holds.
  std::vector<ComPtr<FakeGroup>> Groups() {
    std::lock_guard lock(m_groupsLock);
    std::vector<ComPtr<FakeGroup>> groups;
    for (const auto& [handle, group] : m_groups) groups.push_back(group);
    return groups;
  }

  std::u16string clientName;

 private:
  ~FakeServer() override { ++m_counters.serversDestroyed; }

  static std::string Narrow(const std::u16string& text) { return {text.begin(), text.end()}; }
  // '*' stands for any run of characters.
  static bool Matches(std::u16string_view pattern, std::u16string_view name) {
    if (pattern.empty()) return true;
    if (pattern[0] == u'*') {
      for (std::size_t skip = 0; skip <= name.size(); ++skip) {
        if (Matches(pattern.substr(1), name.substr(skip))) return true;
      }
      return false;
    }
    return !name.empty() && pattern[0] == name[0] && Matches(pattern.substr(1), name.substr(1));
  }
  // The branches or leaves at the browse position, each once. m_browseLock held.
  std::vector<std::u16string> Children(bool branches) const {
    std::vector<std::u16string> found;
    for (const std::u16string& path : m_counters.browsePaths) {
      std::size_t at = 0;
      bool below = true;
      for (const std::u16string& level : m_position) {
        const std::size_t end = path.find(u'/', at);
        if (end == std::u16string::npos || path.compare(at, end - at, level) != 0) {
          below = false;
          break;
        }
        at = end + 1;
      }
      if (!below) continue;
      const std::size_t end = path.find(u'/', at);
      if ((end != std::u16string::npos) != branches) continue;
      std::u16string name = path.substr(at, end == std::u16string::npos ? std::u16string::npos : end - at);
      if (std::find(found.begin(), found.end(), name) == found.end()) found.push_back(std::move(name));
    }
    return found;
  }

  Counters& m_counters;
  sim::CallSite& m_calls;
  OPCHANDLE m_lastHandle = 0;
  sync::OrderedMutex m_groupsLock{sync::LockLevel::kDriverLeaf};
  std::map<OPCHANDLE, ComPtr<FakeGroup>> m_groups;
  sync::OrderedMutex m_browseLock{sync::LockLevel::kDriverLeaf};
  std::vector<std::u16string> m_position;  // the branches from the top down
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
    if (keepServers) {
      std::lock_guard lock(m_keptLock);
      m_kept.push_back(ComPtr<FakeServer>::Share(created));
    }
    created->Release();
    return result;
  }

  // With keepServers set, every server made, held (so that a test on another thread can
  // reach one the client has let go); the newest, or null.
  ComPtr<FakeServer> Newest() {
    std::lock_guard lock(m_keptLock);
    return m_kept.empty() ? ComPtr<FakeServer>() : m_kept.back();
  }
  std::size_t Made() {
    std::lock_guard lock(m_keptLock);
    return m_kept.size();
  }
  HRESULT LockServer(BOOL) override { return S_OK; }

  Counters counters;
  sim::CallSite calls;         // of every server and group it makes
  FakeServer* last = nullptr;  // the server's own view of the last object made
  std::atomic<bool> keepServers{false};

 private:
  sync::OrderedMutex m_keptLock{sync::LockLevel::kDriverLeaf};
  std::vector<ComPtr<FakeServer>> m_kept;
};

}  // namespace nx::opc::testing
