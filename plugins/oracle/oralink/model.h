// The connector's configuration: a table of connections to databases, each with a table of
// items that name server tags, and the runtime state the runtime thread keeps in them.
//
// MOC connections store their items' values as tag readings (database type 1), MES
// connections as device data (type 2). Records are CTableObj records (type 0 connection,
// type 1 item); a record's kind (0 MOC, 1 MES) is written before it in its table.
//
// Locks, outermost first: the connection table's (a whole tick; the configuration window
// while it changes a connection), a connection's own (its tick, an item's queueing), the item
// table's (its tick and every change of it), a deletion queue's (innermost). The host and
// the interface layer are called under them; the server's tag notifications take none.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>

#include "common/contract/item.h"
#include "common/tables/table.h"
#include "common/tables/table_obj.h"
#include "platform/com/owned_variant.h"
#include "platform/mfc/cstring.h"
#include "platform/sync/ordered_mutex.h"

class IOracleHostCallback;
class vextdbconfig;

namespace nx::oralink {

using BasicOrderedMutexTimed = nx::sync::BasicOrderedMutex<std::recursive_timed_mutex>;

enum : short { kRecordConnection = 0, kRecordItem = 1 };
enum Kind : DWORD { kKindMoc = 0, kKindMes = 1 };

class COracleConnection;

// A rate as a count of units (0 milliseconds, 1 seconds, 2 minutes, 3 hours, 4 days).
struct CRate {
  enum Resolution : DWORD { kMilliseconds = 0, kSeconds = 1, kMinutes = 2, kHours = 3, kDays = 4 };
  DWORD rate = 1;
  DWORD resolution = kMinutes;
  // The rate in milliseconds; 0 when it does not fit in 32 bits or the resolution is unknown.
  static DWORD ToMilliseconds(DWORD rate, DWORD resolution);
  DWORD GetMilliseconds() const { return ToMilliseconds(rate, resolution); }
  bool IsEqual(DWORD otherRate, DWORD otherResolution) const {
    return rate == otherRate && resolution == otherResolution;
  }
  // Refused (false, nothing stored) when a rate that is not 0 does not fit 32 bits of
  // milliseconds.
  bool Set(DWORD newRate, DWORD newResolution);
};

// A first-in first-out queue of records that wait for the runtime thread to deregister and
// destroy them.
template <typename Record>
class CDeletionQueue {
 public:
  void Push(Record* record) {
    std::lock_guard lock(m_lock);
    m_records.push_back(record);
  }
  Record* Pop() {
    std::lock_guard lock(m_lock);
    if (m_records.empty()) return nullptr;
    Record* record = m_records.front();
    m_records.pop_front();
    return record;
  }
  bool IsEmpty() {
    std::lock_guard lock(m_lock);
    return m_records.empty();
  }

 private:
  nx::sync::OrderedMutex m_lock{nx::sync::LockLevel::kOralinkQueue};
  std::deque<Record*> m_records;
};

// What the runtime and the items reach outside the model: the host, the event log and the
// clocks. COraclePlugin is the real one; tests give their own.
class ConnectorServices {
 public:
  virtual ~ConnectorServices() = default;
  virtual IOracleHostCallback* Host() = 0;
  virtual void LogError(const CString& text) = 0;
  // Seals a password for storage; nothing when it cannot be sealed.
  virtual bool SealPassword(const CString& clear, CString& sealed) = 0;
  virtual CString UnsealPassword(const CString& stored) = 0;
};

// The services in effect (the connector object's); null before there is one.
ConnectorServices* Services();
void SetServices(ConnectorServices* services);
void LogError(const CString& text);

class COracleItem : public CTableObj {
 public:
  COracleItem(Kind kind);
  ~COracleItem() override;
  Kind GetKind() const { return m_kind; }
  const WCHAR* GetReference() { return GetName(); }

  int Load(CFile* file, bool settingsOnly) override;
  int Save(CFile* file, bool settingsOnly) override;
  int Load(CXmlFile* xml, void* element, const WCHAR* prefix) override;
  int Save(CXmlFile* xml, void* element, const WCHAR* prefix) override;

  // Registers when not registered and not stopping; deregisters when registered and stopping.
  void Tick(const CString& connection, uint32_t handle, bool stop);
  bool IsRegistered() const { return m_registered; }
  // The connection that owns the item's table; null while the item is out of its table.
  COracleConnection* GetConnection();
  CItem& ClientItem() { return m_client; }

  virtual void OnUpdate(const VARIANT& value, const WORD* quality, const FILETIME* timestamp) = 0;
  virtual void OnInvalidate(WORD quality, const FILETIME* timestamp) = 0;
  // Sends a value that was held back, once its item may send again.
  virtual void SendHeldValue() {}

 protected:
  virtual bool Register(const CString& connection, uint32_t handle) = 0;
  virtual void Deregister(const CString& connection, uint32_t handle) = 0;
  virtual void LoadKindFields(CFile*) {}
  virtual void SaveKindFields(CFile*) {}
  virtual bool LoadKindXml(CXmlFile*, void*, const WCHAR*) { return true; }
  virtual void SaveKindXml(CXmlFile*, void*, const WCHAR*) {}

  uint32_t m_handle = 0;
  std::atomic<bool> m_registrationError{false};
  std::atomic<bool> m_deregistrationError{false};
  std::atomic<bool> m_updateError{false};

 private:
  class Client final : public CItem {
   public:
    explicit Client(COracleItem& owner) : m_owner(owner) {}
    void OnUpdate(const VARIANT& value, const WORD* quality, const FILETIME* timestamp) override {
      m_owner.OnUpdate(value, quality, timestamp);
    }
    void OnInvalidate(WORD quality, const FILETIME* timestamp) override { m_owner.OnInvalidate(quality, timestamp); }
    void OnWriteComplete(int, DWORD) override {}

   private:
    COracleItem& m_owner;
  };

  Client m_client{*this};
  Kind m_kind;
  bool m_registered = false;
};

class CHubItem final : public COracleItem {
 public:
  CHubItem() : COracleItem(kKindMoc) {}
  void OnUpdate(const VARIANT& value, const WORD* quality, const FILETIME* timestamp) override;
  void OnInvalidate(WORD quality, const FILETIME* timestamp) override;
  size_t ElementCount() const { return m_elements.size(); }
  void SendHeldValue() override;

 protected:
  bool Register(const CString& connection, uint32_t handle) override;
  void Deregister(const CString& connection, uint32_t handle) override;

 private:
  // A value that came within the spacing of the last one sent, kept until the spacing ends.
  struct HeldValue {
    // The same reading: equal value, quality and time stamp.
    bool SameAs(const HeldValue& other) const;

    nx::com::OwnedVariant value;
    WORD quality = 0;
    FILETIME timestamp{};
  };

  void OnComplexUpdate(const VARIANT& value);
  // True when the value went to the layer (false: filtered by quality, no connection or a
  // failure, which is reported).
  bool Send(const VARIANT& value, WORD quality, const FILETIME& timestamp);
  // Sends the value that takes the slot `sentAt`: noted as the last one sent when it went to
  // the layer, else the slot is given back.
  void SendInSlot(const HeldValue& value, ULONGLONG sentAt, ULONGLONG before);
  void ReportUpdateError(const char* message);

  // Element name (case-sensitive) to its handle; written by the runtime thread only while
  // the client item is detached.
  std::map<std::u16string, uint32_t> m_elements;
  nx::sync::OrderedMutex m_valueLock{nx::sync::LockLevel::kOralinkHeldValue};
  // Wall-clock time of the last value sent; 0 = none since the item registered.
  ULONGLONG m_lastSent = 0;
  std::optional<HeldValue> m_held;
  // The last value sent since the item registered or was last invalidated.
  std::optional<HeldValue> m_lastSentValue;
};

class CMesItem final : public COracleItem {
 public:
  CMesItem() : COracleItem(kKindMes) {}
  void OnUpdate(const VARIANT& value, const WORD* quality, const FILETIME* timestamp) override;
  void OnInvalidate(WORD quality, const FILETIME* timestamp) override;
  const CRate& GetExpireRate() const { return m_expire; }
  // Refused (false, nothing changed) when the rate does not fit 32 bits of milliseconds.
  bool SetExpireRate(DWORD rate, DWORD resolution);

 protected:
  bool Register(const CString& connection, uint32_t handle) override;
  void Deregister(const CString& connection, uint32_t handle) override;
  void LoadKindFields(CFile* file) override;
  void SaveKindFields(CFile* file) override;
  bool LoadKindXml(CXmlFile* xml, void* element, const WCHAR* prefix) override;
  void SaveKindXml(CXmlFile* xml, void* element, const WCHAR* prefix) override;

 private:
  void Send(const VARIANT& value, WORD quality, const FILETIME& timestamp);
  CRate m_expire;
};

class COracleItemTable final : public CTable {
 public:
  explicit COracleItemTable(COracleConnection* owner);
  CTableObj* CreateRecord() override { return nullptr; }
  int LoadRecord(CFile* file, int index) override;
  int SaveRecord(CFile* file, int index) override;
  int LoadRecord(CXmlFile* xml, void* element, const WCHAR* prefix, int& index) override;
  int SaveRecord(CXmlFile* xml, void* element, const WCHAR* prefix, int index) override;
  void Tick(const CString& connection, uint32_t handle, bool stop);
  void SendHeldValues();
  // Held by every change of the table and by its tick.
  nx::sync::OrderedRecursiveMutex& Guard() { return m_guard; }

 private:
  nx::sync::OrderedRecursiveMutex m_guard{nx::sync::LockLevel::kOralinkItems};
};

// An item of that kind; null for any other kind.
COracleItem* CreateItem(DWORD kind);

class COracleConnection : public CTableObj {
 public:
  explicit COracleConnection(Kind kind);
  ~COracleConnection() override;
  Kind GetKind() const { return m_kind; }

  int Load(CFile* file, bool settingsOnly) override;
  int Save(CFile* file, bool settingsOnly) override;
  int Load(CXmlFile* xml, void* element, const WCHAR* prefix) override;
  int Save(CXmlFile* xml, void* element, const WCHAR* prefix) override;
  bool IsModified() override;

  const CString& GetUserName() const { return m_userName; }
  void SetUserName(const CString& text) { SetText(m_userName, text); }
  const CString& GetPassword() const { return m_password; }
  void SetPassword(const CString& text) { SetText(m_password, text); }
  const CString& GetConnectionString() const { return m_connectionString; }
  void SetConnectionString(const CString& text) { SetText(m_connectionString, text); }
  bool IsEnabled() const { return m_enabled != 0; }
  void SetEnabled(bool enabled) { SetFlag(m_enabled, enabled); }
  COracleItemTable& Items() { return m_items; }

  // Takes the item out of the item table and queues it for the runtime thread.
  void QueueItemDeletion(COracleItem* item);
  // The connection is registered again with its settings: at the next tick it is
  // deregistered, at the one after registered.
  void RequestRestart();
  // The handle while connected; throws a vextexception otherwise.
  uint32_t GetDatabaseHandle();
  bool IsConnected() const { return m_connected.load(); }
  bool GoodUpdatesOnly() const { return m_kind == kKindMoc && GoodOnly(); }
  void Tick(bool stop);
  // Sends the values its items held back whose spacing has ended, while connected.
  void SendHeldValues();

 protected:
  void SetText(CString& field, const CString& text);
  void SetFlag(DWORD& field, bool value);
  virtual bool GoodOnly() const { return false; }
  virtual void LoadKindFields(CFile* file, unsigned version) = 0;
  virtual void SaveKindFields(CFile* file) = 0;
  virtual bool LoadKindXml(CXmlFile* xml, void* element, const WCHAR* prefix) = 0;
  virtual void SaveKindXml(CXmlFile* xml, void* element, const WCHAR* prefix) = 0;
  // Fills the kind's fields of the database settings.
  virtual void Configure(::vextdbconfig& config) = 0;

 private:
  bool Register();
  void Deregister();

  Kind m_kind;
  CString m_userName;
  CString m_password;
  CString m_connectionString;
  DWORD m_enabled = 1;
  COracleItemTable m_items{this};
  nx::sync::OrderedRecursiveMutex m_lock{nx::sync::LockLevel::kOralinkConnection};
  std::atomic<bool> m_connected{false};
  std::atomic<uint32_t> m_handle{0};
  std::atomic<bool> m_restart{false};
  std::atomic<bool> m_registrationError{false};
  std::atomic<bool> m_deregistrationError{false};
  CDeletionQueue<COracleItem> m_deletedItems;
};

class CHubConnection final : public COracleConnection {
 public:
  CHubConnection() : COracleConnection(kKindMoc) {}
  const CString& GetTimeZone() const { return m_timeZone; }
  void SetTimeZone(const CString& text) { SetText(m_timeZone, text); }
  bool GetGoodUpdatesOnly() const { return m_goodUpdatesOnly != 0; }
  void SetGoodUpdatesOnly(bool value) { SetFlag(m_goodUpdatesOnly, value); }

 protected:
  bool GoodOnly() const override { return m_goodUpdatesOnly != 0; }
  void LoadKindFields(CFile* file, unsigned version) override;
  void SaveKindFields(CFile* file) override;
  bool LoadKindXml(CXmlFile* xml, void* element, const WCHAR* prefix) override;
  void SaveKindXml(CXmlFile* xml, void* element, const WCHAR* prefix) override;
  void Configure(::vextdbconfig& config) override;

 private:
  CString m_timeZone;
  DWORD m_goodUpdatesOnly = 1;
};

class CMesConnection final : public COracleConnection {
 public:
  CMesConnection() : COracleConnection(kKindMes) {}
  const CString& GetApplicationUserId() const { return m_applicationUserId; }
  void SetApplicationUserId(const CString& text) { SetText(m_applicationUserId, text); }

 protected:
  void LoadKindFields(CFile* file, unsigned version) override;
  void SaveKindFields(CFile* file) override;
  bool LoadKindXml(CXmlFile* xml, void* element, const WCHAR* prefix) override;
  void SaveKindXml(CXmlFile* xml, void* element, const WCHAR* prefix) override;
  void Configure(::vextdbconfig& config) override;

 private:
  CString m_applicationUserId;
};

// A connection of that kind; null for any other kind.
COracleConnection* CreateConnection(DWORD kind);

// The rules the connection and item dialogs enforce: the message text of the first rule the
// value breaks, or an empty text. A name is compared with the table's other records without
// regard to case (`self` is the record being edited, or null).
// At least one character, no period or double quotation mark, no leading underscore.
bool IsValidConnectionName(const CString& name);
CString CheckConnectionName(const CTable& connections, const CString& name, const CTableObj* self);
CString CheckItemReference(const CTable& items, const CString& reference, const CTableObj* self);
CString CheckExpireRate(DWORD rate, DWORD resolution);

class COracleConnectionTable final : public CTable {
 public:
  COracleConnectionTable();
  ~COracleConnectionTable() override;
  CTableObj* CreateRecord() override { return nullptr; }
  int LoadRecord(CFile* file, int index) override;
  int SaveRecord(CFile* file, int index) override;
  int LoadRecord(CXmlFile* xml, void* element, const WCHAR* prefix, int& index) override;
  int SaveRecord(CXmlFile* xml, void* element, const WCHAR* prefix, int index) override;

  // Takes the connection out of the table and queues it for the runtime thread.
  void QueueDeletion(COracleConnection* connection);
  // One pass of the runtime over the queue and the table, holding the table's lock; false,
  // nothing done, when the lock was not had within `waitMs`.
  bool Tick(bool stop, unsigned waitMs = ~0u);
  // Sends the held-back values of every connection whose spacing has ended; nothing when a
  // tick holds the table (the next pass sends them).
  void SendHeldValues();
  // Held while a connection is changed and during a tick.
  BasicOrderedMutexTimed& Guard() { return m_guard; }

 private:
  BasicOrderedMutexTimed m_guard{nx::sync::LockLevel::kOralinkConnections};
  CDeletionQueue<COracleConnection> m_deleted;
};

}  // namespace nx::oralink
