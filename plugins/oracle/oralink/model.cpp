// The configuration records and tables: defaults, setters, the record factories and the
// deletion queues. Their binary and XML forms are in persistence.cpp, their runtime in
// runtime.cpp.
#include "plugins/oracle/oralink/model.h"

#include <atomic>
#include <cstdint>
#include <iterator>

#include "plugins/oracle/oraiface/vext.h"
#include "plugins/oracle/oralink/layer.h"
#include "plugins/oracle/oralink/messages.h"

namespace nx::oralink {
namespace {

std::atomic<ConnectorServices*> g_services{nullptr};
OracleLayer g_realLayer;
std::atomic<OracleLayer*> g_layer{&g_realLayer};

constexpr int kTableGrowStep = 64;

}  // namespace

OracleLayer& Layer() { return *g_layer.load(); }

ScopedLayer::ScopedLayer(OracleLayer& layer) : m_previous(g_layer.exchange(&layer)) {}
ScopedLayer::~ScopedLayer() { g_layer.store(m_previous); }

ConnectorServices* Services() { return g_services.load(); }
void SetServices(ConnectorServices* services) { g_services.store(services); }

void LogError(const CString& text) {
  if (ConnectorServices* services = Services()) services->LogError(text);
}

COracleItem::COracleItem(Kind kind) : CTableObj(kRecordItem, true, 0), m_kind(kind) {}

COracleItem::~COracleItem() = default;

COracleConnection* COracleItem::GetConnection() {
  CTable* table = GetTable();
  return table != nullptr ? static_cast<COracleConnection*>(table->GetOwner()) : nullptr;
}

DWORD CRate::ToMilliseconds(DWORD rate, DWORD resolution) {
  static constexpr std::uint64_t kUnitMs[] = {1, 1000, 60'000, 3'600'000, 86'400'000};
  if (resolution >= std::size(kUnitMs)) return 0;
  const std::uint64_t ms = std::uint64_t{rate} * kUnitMs[resolution];
  return ms > 0xFFFFFFFFu ? 0 : static_cast<DWORD>(ms);
}

bool CRate::Set(DWORD newRate, DWORD newResolution) {
  if (newResolution > kDays || (newRate != 0 && ToMilliseconds(newRate, newResolution) == 0)) return false;
  rate = newRate;
  resolution = newResolution;
  return true;
}

bool CMesItem::SetExpireRate(DWORD rate, DWORD resolution) {
  if (m_expire.IsEqual(rate, resolution)) return true;
  if (!m_expire.Set(rate, resolution)) return false;
  SetModified(true);
  return true;
}

COracleItem* CreateItem(DWORD kind) {
  switch (kind) {
    case kKindMoc:
      return new CHubItem();
    case kKindMes:
      return new CMesItem();
    default:
      return nullptr;
  }
}

COracleItemTable::COracleItemTable(COracleConnection* owner) : CTable(kRecordItem, true, kTableGrowStep) {
  SetOwner(owner);
}

COracleConnection::COracleConnection(Kind kind) : CTableObj(kRecordConnection, true, 1), m_kind(kind) {}

// Queued items have left the table; the runtime destroys them before their connection, so
// only a connection that never ran its final tick still holds some here.
COracleConnection::~COracleConnection() {
  while (COracleItem* item = m_deletedItems.Pop()) delete item;
}

bool COracleConnection::IsModified() { return CTableObj::IsModified() || m_items.IsModified(); }

void COracleConnection::SetText(CString& field, const CString& text) {
  if (field == text) return;
  field = text;
  SetModified(true);
}

void COracleConnection::SetFlag(DWORD& field, bool value) {
  const DWORD stored = value ? 1 : 0;
  if (field == stored) return;
  field = stored;
  SetModified(true);
}

void COracleConnection::QueueItemDeletion(COracleItem* item) {
  std::lock_guard lock(m_lock);
  {
    std::lock_guard items(m_items.Guard());
    m_items.Remove(item);
  }
  m_deletedItems.Push(item);
}

void COracleConnection::RequestRestart() {
  m_restart.store(true);
  m_registrationError.store(false);
  m_deregistrationError.store(false);
}

uint32_t COracleConnection::GetDatabaseHandle() {
  if (!m_connected.load()) throw vextexception("CHubConnection::GetDatabaseHandle () - Not connected");
  return m_handle.load();
}

COracleConnection* CreateConnection(DWORD kind) {
  switch (kind) {
    case kKindMoc:
      return new CHubConnection();
    case kKindMes:
      return new CMesConnection();
    default:
      return nullptr;
  }
}

namespace {

CString CheckUnique(const CTable& table, const CString& name, const CTableObj* self, MessageId id) {
  const CTableObj* found = table.Find(name);
  return found != nullptr && found != self ? MessageText(id, name) : CString();
}

}  // namespace

bool IsValidConnectionName(const CString& name) {
  return !name.IsEmpty() && name[0] != u'_' && name.FindOneOf(u".\"") < 0;
}

CString CheckConnectionName(const CTable& connections, const CString& name, const CTableObj* self) {
  if (!IsValidConnectionName(name)) return MessageText(kMsgBadName);
  return CheckUnique(connections, name, self, kMsgDuplicateConnection);
}

CString CheckItemReference(const CTable& items, const CString& reference, const CTableObj* self) {
  return CheckUnique(items, reference, self, kMsgDuplicateItem);
}

CString CheckExpireRate(DWORD rate, DWORD resolution) {
  constexpr DWORD kMinExpireMs = 10;
  return CRate::ToMilliseconds(rate, resolution) < kMinExpireMs ? MessageText(kMsgBadExpireRate) : CString();
}

COracleConnectionTable::COracleConnectionTable() : CTable(kRecordConnection, true, kTableGrowStep) {}

void COracleConnectionTable::QueueDeletion(COracleConnection* connection) {
  std::lock_guard lock(m_guard);
  Remove(connection);
  m_deleted.Push(connection);
}

}  // namespace nx::oralink
