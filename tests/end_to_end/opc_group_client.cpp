#include "tests/end_to_end/opc_group_client.h"

#include "platform/com/class_registry.h"
#include "platform/com/task_memory.h"
#include "platform/com/variant.h"
#include "server/opc/tests/data_callback_stub.h"

namespace nx::app::test {

class OpcGroupClient::ChangeCallback final : public opc::testing::DataCallbackStub {
 public:
  explicit ChangeCallback(OpcGroupClient::ChangeSink sink) : m_sink(std::move(sink)) {}
  ~ChangeCallback() = default;
  HRESULT OnDataChange(DWORD, OPCHANDLE, HRESULT, HRESULT, DWORD count, OPCHANDLE* items, VARIANT* values, WORD*,
                       FILETIME*, HRESULT*) override {
    if (count == 0 || items == nullptr || values == nullptr) return E_INVALIDARG;
    m_sink(count, items, values);
    return S_OK;
  }

 private:
  const OpcGroupClient::ChangeSink m_sink;
};

OpcGroupClient::OpcGroupClient(const CLSID& server, DWORD updateRate) {
  if (CoCreateInstance(server, nullptr, CLSCTX_SERVER, IID_IOPCServer, m_server.ReceiveVoid()) != S_OK) return;
  DWORD revised = 0;
  if (m_server->AddGroup(u"Plant", TRUE, updateRate, 1, nullptr, nullptr, 0, &m_group, &revised, IID_IOPCItemMgt,
                         reinterpret_cast<LPUNKNOWN*>(m_items.Receive())) != S_OK) {
    m_items.Reset();
  }
}

OpcGroupClient::~OpcGroupClient() { RemoveGroup(); }

std::vector<OPCHANDLE> OpcGroupClient::AddItems(const std::vector<Item>& items) {
  if (!Connected()) return {};
  std::vector<OPCITEMDEF> definitions;
  for (const Item& item : items) {
    definitions.push_back({nullptr, const_cast<LPWSTR>(item.itemId), item.active ? TRUE : FALSE,
                           static_cast<OPCHANDLE>(definitions.size() + 1), 0, nullptr, VT_EMPTY, 0});
  }
  OPCITEMRESULT* results = nullptr;
  HRESULT* errors = nullptr;
  std::vector<OPCHANDLE> handles;
  if (m_items->AddItems(static_cast<DWORD>(definitions.size()), definitions.data(), &results, &errors) == S_OK) {
    for (std::size_t i = 0; i < items.size(); ++i) handles.push_back(results[i].hServer);
  }
  CoTaskMemFree(results);
  CoTaskMemFree(errors);
  return handles;
}

HRESULT OpcGroupClient::Read(OPCHANDLE item, OPCDATASOURCE source, OPCITEMSTATE* state) {
  com::ComPtr<IOPCSyncIO> io;
  if (!Connected() || m_items->QueryInterface(IID_IOPCSyncIO, io.ReceiveVoid()) != S_OK) return E_NOINTERFACE;
  OPCITEMSTATE* states = nullptr;
  HRESULT* errors = nullptr;
  const HRESULT result = io->Read(source, 1, &item, &states, &errors);
  if (SUCCEEDED(result)) {
    if (state != nullptr) {
      *state = states[0];
    } else {
      VariantClear(&states[0].vDataValue);
    }
    CoTaskMemFree(states);
    CoTaskMemFree(errors);
  }
  return result;
}

HRESULT OpcGroupClient::Write(OPCHANDLE item, const VARIANT& value) {
  HRESULT answer = E_FAIL;
  const HRESULT result = Write({&item, 1}, {&value, 1}, &answer);
  return FAILED(result) ? result : answer;
}

HRESULT OpcGroupClient::Write(std::span<const OPCHANDLE> items, std::span<const VARIANT> values, HRESULT* first) {
  com::ComPtr<IOPCSyncIO> io;
  if (!Connected() || m_items->QueryInterface(IID_IOPCSyncIO, io.ReceiveVoid()) != S_OK) return E_NOINTERFACE;
  if (items.empty() || items.size() != values.size()) return E_INVALIDARG;
  std::vector<OPCHANDLE> handles(items.begin(), items.end());
  std::vector<VARIANT> copies(values.begin(), values.end());
  HRESULT* errors = nullptr;
  const HRESULT result = io->Write(static_cast<DWORD>(handles.size()), handles.data(), copies.data(), &errors);
  if (FAILED(result)) return result;
  if (first != nullptr) *first = errors[0];
  CoTaskMemFree(errors);
  return result;
}

bool OpcGroupClient::AdviseChanges(ChangeSink sink) {
  com::ComPtr<IConnectionPointContainer> points;
  if (!Connected() || m_point || m_items->QueryInterface(IID_IConnectionPointContainer, points.ReceiveVoid()) != S_OK ||
      points->FindConnectionPoint(IID_IOPCDataCallback, m_point.Receive()) != S_OK) {
    return false;
  }
  auto callback = std::make_unique<ChangeCallback>(std::move(sink));
  if (m_point->Advise(callback.get(), &m_cookie) != S_OK) {
    m_point.Reset();
    return false;
  }
  m_callback = std::move(callback);
  return true;
}

HRESULT OpcGroupClient::RemoveGroup() {
  if (!Connected()) return S_FALSE;
  if (m_point) m_point->Unadvise(m_cookie);
  m_point.Reset();
  m_items.Reset();
  return m_server->RemoveGroup(m_group, TRUE);
}

}  // namespace nx::app::test
