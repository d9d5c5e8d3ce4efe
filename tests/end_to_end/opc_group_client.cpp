#include "tests/end_to_end/opc_group_client.h"

#include "platform/com/class_registry.h"
#include "platform/com/task_memory.h"
#include "platform/com/variant.h"

namespace nx::app::test {

OpcGroupClient::OpcGroupClient(const CLSID& server) {
  if (CoCreateInstance(server, nullptr, CLSCTX_SERVER, IID_IOPCServer, m_server.ReceiveVoid()) != S_OK) return;
  DWORD revised = 0;
  if (m_server->AddGroup(u"Plant", TRUE, 100, 1, nullptr, nullptr, 0, &m_group, &revised, IID_IOPCItemMgt,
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
  com::ComPtr<IOPCSyncIO> io;
  if (!Connected() || m_items->QueryInterface(IID_IOPCSyncIO, io.ReceiveVoid()) != S_OK) return E_NOINTERFACE;
  VARIANT copy = value;
  HRESULT* errors = nullptr;
  const HRESULT result = io->Write(1, &item, &copy, &errors);
  if (FAILED(result)) return result;
  const HRESULT answer = errors[0];
  CoTaskMemFree(errors);
  return answer;
}

HRESULT OpcGroupClient::RemoveGroup() {
  if (!Connected()) return S_FALSE;
  m_items.Reset();
  return m_server->RemoveGroup(m_group, TRUE);
}

}  // namespace nx::app::test
