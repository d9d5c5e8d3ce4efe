/*
 * Makes the connection through COM and carries out its calls. Connect creates the server object,
 * asks it for the browse and property interfaces and hangs a callback on its shutdown point; only
 * the server interface is a must, and without one of the others the calls that need it answer
 * E_NOINTERFACE. The callback and the connection share one ShutdownNotice, and calls such as
 * AddGroup, ListBrowse and Properties look at it before they ask the server anything. Browsing
 * works through a position that the server keeps, so the item ID calls depend on the move made
 * just before them.
 */
#include "tools/opctarvel/core/server_connection.h"

#include <algorithm>
#include <mutex>
#include <utility>

#include "platform/com/class_registry.h"
#include "platform/com/com_object.h"
#include "platform/com/enumerators.h"
#include "platform/com/task_memory.h"
#include "tools/opctarvel/core/value_text.h"

namespace nx::opctarvel {
namespace {

// Holds the shared notice and not the connection, so a server that keeps its reference to the
// callback after the connection is gone still writes to a live object.
class ShutdownCallback final : public com::ComObject<IOPCShutdown> {
 public:
  explicit ShutdownCallback(std::shared_ptr<ShutdownNotice> notice) : m_notice(std::move(notice)) {}
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (object == nullptr) return E_INVALIDARG;
    return com::AnswerInterface(iid == IID_IUnknown || iid == IID_IOPCShutdown ? this : nullptr, object);
  }
  HRESULT ShutdownRequest(LPCWSTR reason) override {
    // Only the notice is set here: releasing the server from within its own call would run on the
    // server's thread, while the connection belongs to the client's.
    m_notice->Set(reason);
    return S_OK;
  }

 private:
  const std::shared_ptr<ShutdownNotice> m_notice;
};

// Every text of an enumerator, each freed with the task allocator.
std::vector<std::u16string> TextsOf(IEnumString* texts) {
  std::vector<std::u16string> result;
  if (texts == nullptr) return result;
  LPOLESTR text = nullptr;
  ULONG fetched = 0;
  while (texts->Next(1, &text, &fetched) == S_OK && fetched == 1) {
    result.emplace_back(text != nullptr ? text : u"");
    CoTaskMemFree(text);
  }
  return result;
}

}  // namespace

std::unique_ptr<ServerConnection> ServerConnection::Connect(const std::u16string& progId, HRESULT& error) {
  CLSID clsid{};
  error = CLSIDFromProgID(progId.c_str(), &clsid);
  if (FAILED(error)) return nullptr;
  // Made before the server object, so that each interface goes straight into its member, and an
  // early return lets the destructor clean up.
  std::unique_ptr<ServerConnection> connection(new ServerConnection(progId));
  error = CoCreateInstance(clsid, nullptr, CLSCTX_SERVER, IID_IOPCServer, connection->m_server.ReceiveVoid());
  if (FAILED(error) || !connection->m_server) {
    // A success code without an interface would read as a connection to a caller that looks only
    // at the error, so it becomes a failure.
    if (SUCCEEDED(error)) error = E_NOINTERFACE;
    connection->m_server.Reset();
    return nullptr;
  }
  IOPCServer* server = connection->m_server.Get();
  // The results are not looked at: both interfaces may be missing, and the null member is what
  // ListBrowse, LeafItemId and Properties test later.
  server->QueryInterface(IID_IOPCBrowseServerAddressSpace, connection->m_browse.ReceiveVoid());
  server->QueryInterface(IID_IOPCItemProperties, connection->m_properties.ReceiveVoid());
  com::ComPtr<IConnectionPointContainer> points;
  if (SUCCEEDED(server->QueryInterface(IID_IConnectionPointContainer, points.ReceiveVoid())) && points &&
      SUCCEEDED(points->FindConnectionPoint(IID_IOPCShutdown, connection->m_shutdownPoint.Receive())) &&
      connection->m_shutdownPoint) {
    auto callback = com::ComPtr<IOPCShutdown>::Share(new ShutdownCallback(connection->m_shutdown));
    // A server that refuses the callback is still usable. Cookie and point are cleared together,
    // so Release does not try to unadvise a callback that was never taken.
    if (FAILED(connection->m_shutdownPoint->Advise(callback.Get(), &connection->m_shutdownCookie))) {
      connection->m_shutdownCookie = 0;
      connection->m_shutdownPoint.Reset();
    }
  }
  return connection;
}

ServerConnection::~ServerConnection() { Release(); }

// May run more than once: the destructor calls it again after an explicit call, and then finds no
// groups and only null pointers.
void ServerConnection::Release() {
  // The groups go first, while the server interface they were added through is still held.
  for (const auto& group : m_groups) group->Remove();
  m_groups.clear();
  // Unadvise is a call into the server, so it is left out once the server asked its clients to let
  // go; dropping the reference is then all that is done.
  if (m_shutdownPoint && m_shutdownCookie != 0 && !m_shutdown->Requested()) m_shutdownPoint->Unadvise(m_shutdownCookie);
  m_shutdownPoint.Reset();
  m_shutdownCookie = 0;
  m_properties.Reset();
  m_browse.Reset();
  m_server.Reset();
}

// The group stays owned by the connection. The returned pointer holds until RemoveGroup or
// Release, also when the vector grows, because the vector moves only the owning pointers.
ClientGroup* ServerConnection::AddGroup(const GroupSettings& settings, HRESULT& error) {
  if (!m_server) {
    error = E_FAIL;
    return nullptr;
  }
  if (m_shutdown->Requested()) {
    error = RPC_E_DISCONNECTED;
    return nullptr;
  }
  // The handle counts up even when the server refuses the group, so none is given out twice: if
  // the group with handle 2 is refused, the next one gets 3.
  std::unique_ptr<ClientGroup> group =
      ClientGroup::Add(m_server.Get(), m_shutdown, settings, m_nextGroupHandle++, error);
  if (group == nullptr) return nullptr;
  m_groups.push_back(std::move(group));
  return m_groups.back().get();
}

void ServerConnection::RemoveGroup(const ClientGroup* group) {
  const auto found = std::find_if(m_groups.begin(), m_groups.end(),
                                  [group](const std::unique_ptr<ClientGroup>& own) { return own.get() == group; });
  // A pointer that is not among this connection's groups, null included, is ignored.
  if (found == m_groups.end()) return;
  (*found)->Remove();
  // Destroys the ClientGroup, so the caller's pointer is dead from here on.
  m_groups.erase(found);
}

HRESULT ServerConnection::ListBrowse(const std::u16string& branch, OPCBROWSETYPE type,
                                     std::vector<std::u16string>& names) {
  names.clear();
  if (m_shutdown->Requested()) return RPC_E_DISCONNECTED;
  if (!m_browse) return E_NOINTERFACE;
  // OPC_BROWSE_TO moves to an absolute place, so it does not matter where an earlier call left the
  // position. It stays at the branch afterwards, which LeafItemIds builds on.
  HRESULT result = m_browse->ChangeBrowsePosition(OPC_BROWSE_TO, branch.c_str());
  if (FAILED(result)) return result;
  com::ComPtr<IEnumString> texts;
  // VT_EMPTY and 0 set no limit on data type or access rights.
  result = m_browse->BrowseOPCItemIDs(type, u"", VT_EMPTY, 0, texts.Receive());
  if (FAILED(result)) return result;
  names = TextsOf(texts.Get());
  return S_OK;
}

HRESULT ServerConnection::Branches(const std::u16string& branch, std::vector<std::u16string>& names) {
  return ListBrowse(branch, OPC_BRANCH, names);
}

HRESULT ServerConnection::Leaves(const std::u16string& branch, std::vector<std::u16string>& names) {
  return ListBrowse(branch, OPC_LEAF, names);
}

// The caller must have checked m_browse and moved to the leaf's branch; neither is looked at here.
HRESULT ServerConnection::ItemIdAtPosition(const std::u16string& name, std::u16string& itemId) {
  // GetItemID takes a writable string, hence the copy.
  std::u16string leaf = name;
  LPWSTR id = nullptr;
  const HRESULT result = m_browse->GetItemID(leaf.data(), &id);
  if (SUCCEEDED(result) && id != nullptr) itemId = id;
  CoTaskMemFree(id);
  return result;
}

HRESULT ServerConnection::LeafItemId(const std::u16string& branch, const std::u16string& name, std::u16string& itemId) {
  if (m_shutdown->Requested()) return RPC_E_DISCONNECTED;
  if (!m_browse) return E_NOINTERFACE;
  const HRESULT result = m_browse->ChangeBrowsePosition(OPC_BROWSE_TO, branch.c_str());
  return FAILED(result) ? result : ItemIdAtPosition(name, itemId);
}

HRESULT ServerConnection::LeafItemIds(const std::u16string& branch, std::vector<std::u16string>& itemIds) {
  itemIds.clear();
  std::vector<std::u16string> names;
  const HRESULT result = Leaves(branch, names);
  // An empty branch ends here with success; names.front() below needs at least one name.
  if (FAILED(result) || names.empty()) return result;
  // Leaves left the browse position at the branch. A server names the leaves of one branch
  // all alike, by the branch's path or (a group that is no part of item paths) without it:
  // the first leaf's item ID tells which, so that a branch of thousands of tags costs one
  // question, not one a tag. A leaf the server gives no item ID keeps its path's.
  const std::u16string prefix = branch.empty() ? std::u16string() : branch + u".";
  std::u16string first;
  // For the branch "Memory.Setpoints" and the first leaf "Mode", the answer
  // "Memory.Setpoints.Mode" means by path, and the bare "Mode" means that each leaf has to be
  // asked. A failed question counts as by path too.
  const bool byPath = FAILED(ItemIdAtPosition(names.front(), first)) || first == prefix + names.front();
  itemIds.reserve(names.size());
  for (const std::u16string& name : names) {
    std::u16string itemId = prefix + name;
    // The result is not needed: on failure itemId keeps the path's name put in above.
    if (!byPath) ItemIdAtPosition(name, itemId);
    itemIds.push_back(std::move(itemId));
  }
  return S_OK;
}

HRESULT ServerConnection::Properties(const std::u16string& itemId, std::vector<ItemProperty>& properties) {
  properties.clear();
  if (m_shutdown->Requested()) return RPC_E_DISCONNECTED;
  if (!m_properties) return E_NOINTERFACE;
  std::u16string id = itemId;
  DWORD count = 0;
  DWORD* ids = nullptr;
  LPWSTR* descriptions = nullptr;
  VARTYPE* types = nullptr;
  HRESULT result = m_properties->QueryAvailableProperties(id.data(), &count, &ids, &descriptions, &types);
  if (FAILED(result)) return result;
  VARIANT* values = nullptr;
  HRESULT* errors = nullptr;
  // With no properties there is nothing to ask, and the loop below does not run either.
  result = count == 0 ? S_OK : m_properties->GetItemProperties(id.data(), count, ids, &values, &errors);
  for (DWORD i = 0; i < count; ++i) {
    ItemProperty property;
    property.id = ids[i];
    property.description = descriptions[i] != nullptr ? descriptions[i] : u"";
    // The arrays of values and errors are there only when the call as a whole succeeded, so that
    // is tested before either is indexed. One property that fails keeps its ID and description and
    // has an empty value.
    if (SUCCEEDED(result) && SUCCEEDED(errors[i])) property.value = ValueText(values[i]);
    // Frees what the value itself holds, such as a string or an array; the block of VARIANTs is
    // freed after the loop.
    if (SUCCEEDED(result)) VariantClear(&values[i]);
    CoTaskMemFree(descriptions[i]);
    properties.push_back(std::move(property));
  }
  CoTaskMemFree(values);
  CoTaskMemFree(errors);
  CoTaskMemFree(ids);
  CoTaskMemFree(descriptions);
  CoTaskMemFree(types);
  // When reading the values failed, the caller gets that error together with a list of IDs and
  // descriptions without values.
  return result;
}

std::u16string ServerConnection::ErrorText(HRESULT error) {
  LPWSTR text = nullptr;
  std::u16string result;
  // After a shutdown request the server is not asked, and the code alone is the text.
  if (m_server && !m_shutdown->Requested() && SUCCEEDED(m_server->GetErrorString(error, 0, &text)) && text != nullptr)
    result = text;
  CoTaskMemFree(text);
  while (!result.empty() && (result.back() == u'\n' || result.back() == u'\r')) result.pop_back();
  // The code is kept beside the server's words: for 0x80004005 and the text "Unspecified error"
  // the result is "Unspecified error (0x80004005)".
  return result.empty() ? ErrorCodeText(error) : result + u" (" + ErrorCodeText(error) + u")";
}

// The reason is written only when the answer is true; otherwise the caller's string stays as it
// was.
bool ServerConnection::ShutdownRequested(std::u16string* reason) const {
  if (!m_shutdown->Requested()) return false;
  if (reason != nullptr) *reason = m_shutdown->Reason();
  return true;
}

}  // namespace nx::opctarvel
