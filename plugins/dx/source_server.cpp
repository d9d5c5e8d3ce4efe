/*
 * Keeps one source server's settings and state as a set of tags and publishes each half as an XML
 * document in a tag of its own. Create or Load builds the tags from the name, and Apply,
 * CopyDefaults, WriteTag and OnDataChange change values and then rebuild the document they affect.
 * m_lock guards the names and times, and is held while several values are read together.
 * Connection changes are not carried out here: they are queued under m_masterLock for a consumer
 * to take.
 */
#include "plugins/dx/source_server.h"

#include <mutex>

#include "platform/opc/opc_dx.h"
#include "platform/opc/opc_errors.h"
#include "platform/win/computer_name.h"
#include "plugins/dx/documents.h"
#include "plugins/dx/engine.h"
#include "plugins/dx/host.h"
#include "plugins/dx/server_url.h"
#include "plugins/dx/task_text.h"
#include "plugins/dx/version_text.h"

namespace nx::dx {
namespace {

// PingTime holds this from the creation of the tags until another value is set.
constexpr DWORD kInitialPingTime = 2000;
// ItemPath, ItemName, Version, Name, Description, ServerType, ServerURL and
// DefaultSourceServerConnected.
constexpr DWORD kDefinitionMask = 0x01C00037;

// Indexes into the groups array that CreateItems builds, so the two must keep the same order.
enum Group { kServers, kOwn, kOwnStatus };

// Code here reaches the tags by position, as in m_items[kVersion], so the row order must match the
// Item enumeration. The first row has no name of its own because its tag is named after the
// server. Just the last row has its flag set, and it is also the one tag whose writes WriteTag
// accepts.
constexpr std::array<ItemSpec, CSourceServerNode::kItemCount> kItems{{
    {kServers, nullptr, DATATYPE_STRING, false},
    {kOwn, u"Version", DATATYPE_STRING, false},
    {kOwn, u"Description", DATATYPE_STRING, false},
    {kOwn, u"ServerType", DATATYPE_STRING, false},
    {kOwn, u"ServerURL", DATATYPE_STRING, false},
    {kOwn, u"DefaultSourceServerConnected", DATATYPE_BOOLEAN, false},
    {kOwn, u"Status", DATATYPE_STRING, false},
    {kOwnStatus, u"ConnectStatus", DATATYPE_STRING, false},
    {kOwnStatus, u"ErrorID", DATATYPE_LONG, false},
    {kOwnStatus, u"ErrorDiagnostic", DATATYPE_STRING, false},
    {kOwnStatus, u"LastConnectTimestamp", DATATYPE_DATE, false},
    {kOwnStatus, u"LastConnectFailTimestamp", DATATYPE_DATE, false},
    {kOwnStatus, u"ConnectFailCount", DATATYPE_DWORD, false},
    {kOwnStatus, u"PingTime", DATATYPE_DWORD, false},
    // A String item that holds a date once set.
    {kOwnStatus, u"LastDataChangeTimestamp", DATATYPE_STRING, false},
    {kOwnStatus, u"SourceServerConnected", DATATYPE_BOOLEAN, true},
}};

}  // namespace

// Returns false when memory runs out, leaving the queue as it was, so the exception does not reach
// the caller.
bool CConnectionQueue::Push(Pointer connection) {
  const std::scoped_lock lock(m_lock);
  try {
    m_entries.push_back(std::move(connection));
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

// Swaps in an empty queue under the lock, so the caller can work through the entries without
// holding it. Whatever is pushed meanwhile waits for the next call.
std::deque<CConnectionQueue::Pointer> CConnectionQueue::TakeAll() {
  const std::scoped_lock lock(m_lock);
  return std::exchange(m_entries, {});
}

// The answer can be out of date as soon as the lock is released.
bool CConnectionQueue::Empty() const {
  const std::scoped_lock lock(m_lock);
  return m_entries.empty();
}

// The name must be set before CreateItems, which builds the tag names from it. A server called
// "Plant" gets the item name "DX.SourceServers.Plant". Returns null if the tags cannot be created.
std::unique_ptr<CSourceServerNode> CSourceServerNode::Create(const CString& name) {
  auto server = std::make_unique<CSourceServerNode>();
  server->m_name = name;
  server->m_itemName.Format(u"DX.SourceServers.%s", static_cast<const WCHAR*>(name));
  if (!server->CreateItems()) return nullptr;
  return server;
}

// For "Plant" the groups are "DX.SourceServers", "DX.SourceServers.Plant" and
// "DX.SourceServers.Plant.Status".
bool CSourceServerNode::CreateItems() {
  const CString own = CString(u"DX.SourceServers.") + m_name;
  const std::array<CString, 3> groups{CString(u"DX.SourceServers"), own, own + u".Status"};
  if (!CreateItemSet(m_items, kItems, groups, m_name, this)) return false;
  m_items[kPingTime].SetDWord(kInitialPingTime);
  return true;
}

CString CSourceServerNode::GetItemName() const {
  const std::scoped_lock lock(m_lock);
  return m_itemName;
}

// Reads the fields in the order Save writes them; a change to one needs the same change in the
// other. After a false return the node may already have its name and tags.
bool CSourceServerNode::Load(ArchiveReader& in) {
  DWORD version = 0;
  CString name;
  if (!in.Number(version) || !in.String(name)) return false;
  m_name = name;
  if (!CreateItems()) return false;
  // Everything else is read into locals first, so an archive that ends early leaves none of these
  // values half applied.
  CString itemName;
  CString itemPath;
  CString texts[4];
  bool defaultConnected = false;
  if (!in.String(itemName) || !in.String(itemPath)) return false;
  for (CString& text : texts) {
    if (!in.String(text)) return false;
  }
  if (!in.Flag(defaultConnected)) return false;
  {
    const std::scoped_lock lock(m_lock);
    m_itemName = itemName;
    m_itemPath = itemPath;
  }
  m_items[kVersion].SetText(texts[0]);
  m_items[kDescription].SetText(texts[1]);
  m_items[kServerType].SetText(texts[2]);
  m_items[kServerUrl].SetText(texts[3]);
  m_items[kDefaultConnected].SetBool(defaultConnected);
  UpdateConfigurationXml();
  UpdateStatusXml();
  return true;
}

// Holds the lock throughout so the record shows one state. After a string fails, the remaining
// strings are skipped and the result stays false.
bool CSourceServerNode::Save(ArchiveWriter& out) const {
  const std::scoped_lock lock(m_lock);
  out.Number(1);
  bool written = out.String(m_name) && out.String(m_itemName) && out.String(m_itemPath);
  for (Item text : {kVersion, kDescription, kServerType, kServerUrl}) {
    written = written && out.String(m_items[text].TextLocked());
  }
  out.Flag(m_items[kDefaultConnected].BoolLocked());
  return written;
}

// True copies the configured default into the live flag; false makes the live flag the new
// default. Only the second changes the configuration, so only it gives the server a new version.
HRESULT CSourceServerNode::CopyDefaults(bool configToStatus) {
  if (configToStatus) {
    m_items[kConnected].SetBool(m_items[kDefaultConnected].Bool());
    UpdateStatusXml();
  } else {
    m_items[kDefaultConnected].SetBool(m_items[kConnected].Bool());
    m_items[kVersion].SetText(NewVersionText());
    UpdateConfigurationXml();
  }
  return S_OK;
}

// Each path reports completion to the host exactly once, with the same count it returns: 1 for an
// accepted write, 0 for a refused one.
int CSourceServerNode::WriteTag(CTag* tag, const VARIANT& value, DWORD transaction) {
  if (tag == nullptr || tag != m_items[kConnected].Tag()) {
    Host()->WriteComplete(tag, 0, transaction);
    return 0;
  }
  // Kept a Boolean whatever type the client wrote.
  VARIANT flag;
  // VariantChangeType clears its destination before filling it, so the variant must be
  // initialised. A written integer 5 becomes VARIANT_TRUE; text that cannot be read as a Boolean
  // is refused.
  VariantInit(&flag);
  if (FAILED(VariantChangeType(&flag, &value, 0, VT_BOOL))) {
    Host()->WriteComplete(tag, 0, transaction);
    return 0;
  }
  m_items[kConnected].SetBool(flag.boolVal != VARIANT_FALSE);
  Host()->WriteComplete(tag, 1, transaction);
  UpdateStatusXml();
  return 1;
}

// Only fields whose mask bit is set are applied. Type and URL are checked before anything changes,
// so a definition refused for either leaves the server untouched.
HRESULT CSourceServerNode::Apply(const OpcDxSourceServer& definition) {
  const auto has = [&](DWORD bit) { return (definition.dwMask & bit) != 0; };
  const CString url = TextOf(definition.szServerURL);
  if (has(OpcDxMask_ServerType) && !CDXEngine::IsSupportedServerType(TextOf(definition.szServerType))) {
    return OPCDX_E_UNSUPPORTED_SERVER_TYPE;
  }
  if (has(OpcDxMask_ServerURL) && !ReadServerUrl(url, CString(nx::win::ComputerName().c_str())).valid) {
    return OPCDX_E_INVALID_SERVER_URL;
  }
  if (has(OpcDxMask_Name)) {
    const CString name = TextOf(definition.szName);
    // A name that differs only in case, such as "plant" for "Plant", is no rename, and the old
    // spelling stays.
    if (name.CompareNoCase(GetName()) != 0) {
      // The values stay; the tags move to the new name.
      std::vector<nx::com::OwnedVariant> saved;
      // Values are copied in index order before the tags go, and put back by the same index. This
      // also undoes the initial ping time that CreateItems sets.
      for (const DxItem& item : m_items) saved.push_back(item.Value());
      RemoveItemSet(m_items);
      {
        const std::scoped_lock lock(m_lock);
        m_name = name;
      }
      if (!CreateItems()) return E_OUTOFMEMORY;
      for (std::size_t index = 0; index < kItemCount; ++index) m_items[index].SetValue(saved[index].Get());
    }
  }
  if (has(OpcDxMask_DefaultSourceServerConnected)) {
    m_items[kDefaultConnected].SetBool(definition.bDefaultSourceServerConnected != FALSE);
  }
  if (has(OpcDxMask_Description)) m_items[kDescription].SetText(TextOf(definition.szDescription));
  if (has(OpcDxMask_ServerType)) m_items[kServerType].SetText(TextOf(definition.szServerType));
  if (has(OpcDxMask_ServerURL)) {
    const CString current = m_items[kServerUrl].Text();
    // A URL that differs only in case keeps the stored spelling and causes no reconnect.
    if (current.IsEmpty() || current.CompareNoCase(url) != 0) {
      m_items[kServerUrl].SetText(url);
      // A connected server connects again to the new URL.
      if (m_opcConnected) m_reconnectRequested = true;
    }
  }
  {
    // Rebuilt on every successful call, renamed or not, so an item name that came from Load is
    // replaced here too.
    const std::scoped_lock lock(m_lock);
    m_itemName.Format(u"DX.SourceServers.%s", static_cast<const WCHAR*>(m_name));
  }
  // The version must be set before the document is built, since the document contains it.
  m_items[kVersion].SetText(NewVersionText());
  UpdateConfigurationXml();
  return S_OK;
}

// One lock covers all the reads, so the fields belong to the same state.
void CSourceServerNode::GetDefinition(OpcDxSourceServer& definition) const {
  definition = {};
  const std::scoped_lock lock(m_lock);
  definition.dwMask = kDefinitionMask;
  definition.szItemPath = TaskString(m_itemPath);
  definition.szItemName = TaskString(m_itemName);
  definition.szVersion = TaskString(m_items[kVersion].TextLocked());
  definition.szName = TaskString(m_name);
  definition.szDescription = TaskString(m_items[kDescription].TextLocked());
  definition.szServerType = TaskString(m_items[kServerType].TextLocked());
  definition.szServerURL = TaskString(m_items[kServerUrl].TextLocked());
  definition.bDefaultSourceServerConnected = m_items[kDefaultConnected].BoolLocked() ? TRUE : FALSE;
}

// The count rises only if the connection was queued, and both happen under m_masterLock so that
// they agree for anyone holding it.
bool CSourceServerNode::AttachConnection(const std::shared_ptr<CDXConnectionNode>& connection) {
  const std::scoped_lock lock(m_masterLock);
  if (!m_attachQueue.Push(connection)) return false;
  ++m_attachedCount;
  return true;
}

// Only queues the request; m_attachedCount is not lowered here.
void CSourceServerNode::DetachConnection(const std::shared_ptr<CDXConnectionNode>& connection) {
  const std::scoped_lock lock(m_masterLock);
  m_detachQueue.Push(connection);
}

// Subscribing and unsubscribing use separate queues, so the order between a request in one and a
// request in the other is not recorded.
void CSourceServerNode::SubscribeConnection(const std::shared_ptr<CDXConnectionNode>& connection) {
  const std::scoped_lock lock(m_masterLock);
  m_subscribeQueue.Push(connection);
}

void CSourceServerNode::UnsubscribeConnection(const std::shared_ptr<CDXConnectionNode>& connection) {
  const std::scoped_lock lock(m_masterLock);
  m_unsubscribeQueue.Push(connection);
}

// The time, in UTC, is kept twice: the member feeds the status document, and the item shows it as
// a tag.
void CSourceServerNode::OnDataChange() {
  FILETIME now{};
  GetSystemTimeAsFileTime(&now);
  {
    const std::scoped_lock lock(m_lock);
    m_lastDataChangeTime = now;
  }
  m_items[kLastDataChangeTime].SetTime(now);
  UpdateStatusXml();
}

// Must be called after a change to any value used here, as the document does not follow the items
// by itself. It is built under the lock and stored in the server's own tag after release.
void CSourceServerNode::UpdateConfigurationXml() {
  CString document;
  {
    const std::scoped_lock lock(m_lock);
    document = SourceServerDocument({
        .itemPath = m_itemPath,
        .itemName = m_itemName,
        .version = m_items[kVersion].TextLocked(),
        .name = m_name,
        .serverType = m_items[kServerType].TextLocked(),
        .serverUrl = m_items[kServerUrl].TextLocked(),
        .defaultConnected = m_items[kDefaultConnected].BoolLocked(),
        .description = m_items[kDescription].TextLocked(),
    });
  }
  m_items[kSelf].SetText(document);
}

// Works like UpdateConfigurationXml, for the Status tag. The three times come from the FILETIME
// members and not from their items, so a new time must be stored in the member as well to appear
// here.
void CSourceServerNode::UpdateStatusXml() {
  CString document;
  {
    const std::scoped_lock lock(m_lock);
    document = SourceServerStatusDocument({
        .connectStatus = m_items[kConnectStatus].TextLocked(),
        .errorId = m_items[kErrorId].LongLocked(),
        .errorDiagnostic = m_items[kErrorDiagnostic].TextLocked(),
        .lastConnectTime = m_lastConnectTime,
        .lastConnectFailTime = m_lastConnectFailTime,
        .connectFailCount = m_items[kConnectFailCount].DWordLocked(),
        .pingTime = m_items[kPingTime].DWordLocked(),
        .lastDataChangeTime = m_lastDataChangeTime,
        .connected = m_items[kConnected].BoolLocked(),
    });
  }
  m_items[kStatus].SetText(document);
}

}  // namespace nx::dx
