// The runtime: each tick brings the interface layer and the server in line with the
// configuration (connections registered, items attached and registered, and both undone
// for what is disabled, changed, deleted or stopping); between ticks the items forward the
// values the server delivers to them.
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "common/contract/plugin_host_callbacks.h"
#include "platform/com/bstr.h"
#include "platform/com/owned_variant.h"
#include "platform/com/safearray.h"
#include "platform/com/variant_compare.h"
#include "platform/files/file.h"
#include "platform/registry/registry.h"
#include "platform/text/ansi.h"
#include "platform/win/clock.h"
#include "plugins/oracle/oraiface/vext.h"
#include "plugins/oracle/oralink/complex_value.h"
#include "plugins/oracle/oralink/layer.h"
#include "plugins/oracle/oralink/messages.h"
#include "plugins/oracle/oralink/model.h"
#include "plugins/oracle/oralink/time_zones.h"

namespace nx::oralink {
namespace {

// Control comes from the tick: the connection table ticks its connections, a connection registers
// itself and then ticks its items, and an item attaches to its tag at the host, registers with the
// layer and is activated. Stopping undoes this in reverse, because items need the connection's
// handle. Values come from the host through OnUpdate and OnInvalidate and leave through the layer
// under that handle, with SendHeldValues sending what a hub item held back. Locks are taken in the
// order table, connection, item table, and the value lock is not held during layer calls. A failed
// registration is tried again by a later tick.
constexpr WORD kGoodQuality = 0xC0;
constexpr ULONGLONG kMinValueSpacing = 5'000'000;  // 0.5 s in FILETIME units

// Both top bits must be set and the lower ones are ignored: 0xD8 is good, 0x40 is not.
bool IsGood(WORD quality) { return (quality & 0xC0) == 0xC0; }

FILETIME Now() {
  const ULONGLONG now = nx::win::WallClockNow();
  FILETIME time;
  time.dwLowDateTime = static_cast<DWORD>(now);
  time.dwHighDateTime = static_cast<DWORD>(now >> 32);
  return time;
}

// Runs the work; a failure is reported through `report` with the exception's text. The
// result is whether the work succeeded.
template <typename Work, typename Report>
bool Guarded(Work work, Report report) {
  try {
    work();
    return true;
  } catch (vextexception& error) {
    report(error.getMessage());
  } catch (...) {
    report(kUnexpectedException);
  }
  return false;
}

// Reports once per run of failures: the flag is set by the first report and cleared by the
// operation's next success.
void ReportOnce(std::atomic<bool>& flag, const CString& text) {
  // The exchange sets the flag and returns its old value in one step, so two threads that fail at
  // the same time log one message.
  if (!flag.exchange(true)) LogError(text);
}

IOracleHostCallback* Host() {
  ConnectorServices* services = Services();
  return services != nullptr ? services->Host() : nullptr;
}

std::string Ansi(const CString& text) { return nx::text::Utf16ToAnsi(static_cast<const WCHAR*>(text)); }

vextitemvalue Record(uint32_t handle, const VARIANT& value, WORD quality, const FILETIME& timestamp) {
  vextitemvalue record{};
  record.itemHandle = handle;
  record.value = value;
  record.quality = quality;
  record.timestamp = timestamp;
  return record;
}

void SendOne(uint32_t connection, uint32_t item, const VARIANT& value, WORD quality, const FILETIME& timestamp) {
  const vextitemvalue record = Record(item, value, quality, timestamp);
  Layer().UpdateItems(1, &record, connection);
}

// What the host tells of a tag when it attaches a client item to it.
struct Attachment {
  VARTYPE type = VT_EMPTY;
  BOOL rejected = FALSE;
  CString description;
};

// Attaches the client item through the host (the rate passed is 0 and its answer ignored);
// false when there is no host, it refuses (and reports it) or it marks the tag rejected.
bool Attach(CItem& item, const CString& reference, Attachment& attachment, bool withDescription) {
  IOracleHostCallback* host = Host();
  DWORD rate = 0;
  if (host == nullptr || !host->AddItem(&item, reference, &attachment.type, &rate, &attachment.rejected,
                                        withDescription ? &attachment.description : nullptr))
    return false;
  // A tag marked as rejected has been added at the host all the same, so it must be released;
  // after a refusal by AddItem there is nothing to release.
  if (!attachment.rejected) return true;
  host->ReleaseItem(&item);  // a computed tag that is not valid: tried again at the next tick
  return false;
}

// The value an invalidation sends.
VARIANT ZeroReal() {
  VARIANT zero;
  VariantInit(&zero);
  // A VT_R4 value lies inside the VARIANT itself, so nothing has to be cleared after the send.
  zero.vt = VT_R4;
  zero.fltVal = 0.0f;
  return zero;
}

}  // namespace

// Items.

void COracleItem::Tick(const CString& connection, uint32_t handle, bool stop) {
  // Acts when the state and the wish differ; a registered item that is to run and an unregistered
  // one that is to stop are left alone.
  if (m_registered && stop) {
    Deregister(connection, handle);
    // Cleared whatever Deregister achieved, so a failed deregistration is not repeated by the next
    // tick.
    m_registered = false;
  } else if (!m_registered && !stop) {
    m_registered = Register(connection, handle);
  }
}

void COracleItemTable::Tick(const CString& connection, uint32_t handle, bool stop) {
  // Held for the whole round. SendHeldValues takes the same lock, so no tick deregisters an item
  // while its held value is being sent.
  std::lock_guard lock(m_guard);
  for (int i = 0; i < GetCount(); ++i) static_cast<COracleItem*>(GetAt(i))->Tick(connection, handle, stop);
}

void COracleItemTable::SendHeldValues() {
  std::lock_guard lock(m_guard);
  for (int i = 0; i < GetCount(); ++i) {
    auto* item = static_cast<COracleItem*>(GetAt(i));
    if (item->IsRegistered()) item->SendHeldValue();
  }
}

// The connection's handle is not used: hub items are registered without it, and it is named when
// values are sent.
bool CHubItem::Register(const CString& connection, uint32_t) {
  const CString reference = GetReference();
  Attachment attachment;
  if (!Attach(ClientItem(), reference, attachment, false)) return false;
  IOracleHostCallback* host = Host();
  // Tells the cleanup whether m_handle was given in this attempt; before that it may still hold
  // the number of an earlier registration.
  bool tagRegistered = false;
  const bool registered = Guarded(
      [&] {
        vextitemdef tag{nullptr, reference};
        m_handle = Layer().RegisterItem(tag);
        tagRegistered = true;
        CStringArray names;
        if (host->GetComplexTagElements(&ClientItem(), &names)) {
          for (int i = 0; i < names.GetSize(); ++i) {
            const CString element = names[i];
            vextitemdef def{reference, element};
            // The right side of the assignment is evaluated first, so an element whose
            // registration throws gets no entry and the cleanup does not touch a handle that was
            // not given. A tag with two elements ends with three handles: its own and two in the
            // map.
            m_elements[std::u16string(static_cast<const WCHAR*>(element))] = Layer().RegisterItem(def);
          }
        }
      },
      [&](const char* message) {
        ReportOnce(m_registrationError, MessageText(kMsgRegisterMocItem, reference, connection, message));
      });
  if (!registered) {
    // Undoes what was registered before the failure. Its own failures are not logged, since the
    // cause has been reported already.
    Guarded(
        [&] {
          if (tagRegistered) Layer().DeregisterItem(m_handle);
          for (const auto& [name, handle] : m_elements) Layer().DeregisterItem(handle);
        },
        [](const char*) {});
    // The next attempt fills the map again. Entries left over would also upset the count that
    // OnComplexUpdate compares.
    m_elements.clear();
    host->ReleaseItem(&ClientItem());
    return false;
  }
  m_registrationError.store(false);
  {
    std::lock_guard lock(m_valueLock);
    // Zero means that no slot is taken, so the first value after a registration goes out at once.
    // The held and last sent values belong to the earlier registration and must not affect this
    // one.
    m_lastSent = 0;
    m_held.reset();
    m_lastSentValue.reset();
  }
  // Activated last, so that updates which follow find the handles in place and the spacing reset.
  host->ActivateItem(&ClientItem(), TRUE);
  return true;
}

void CHubItem::Deregister(const CString& connection, uint32_t) {
  // The host is told to stop before the handles are given up, so that the item is no longer active
  // when they become invalid.
  if (IOracleHostCallback* host = Host()) {
    host->ActivateItem(&ClientItem(), FALSE);
    host->ReleaseItem(&ClientItem());
  }
  const CString reference = GetReference();
  const bool done = Guarded(
      [&] {
        Layer().DeregisterItem(m_handle);
        for (const auto& [name, handle] : m_elements) Layer().DeregisterItem(handle);
      },
      [&](const char* message) {
        ReportOnce(m_deregistrationError, MessageText(kMsgUnregisterMocItem, reference, connection, message));
      });
  // Cleared after a failure too: the old handles are not tried again, and a later registration
  // starts with an empty map.
  m_elements.clear();
  if (done) m_deregistrationError.store(false);
}

void CHubItem::ReportUpdateError(const char* message) {
  COracleConnection* connection = GetConnection();
  ReportOnce(m_updateError, MessageText(kMsgUpdateMocItem, GetReference(),
                                        connection != nullptr ? connection->GetName() : u"", message));
}

void CHubItem::OnComplexUpdate(const VARIANT& value) {
  COracleConnection* connection = GetConnection();
  if (connection == nullptr || value.punkVal == nullptr) return;
  try {
    // The punkVal member carries a CFile pointer here and not a COM object. Such a value must not
    // be copied or cleared as a VARIANT, which would call AddRef or Release on it; OnUpdate
    // branches off before making its copy.
    auto* file = reinterpret_cast<CFile*>(value.punkVal);
    const auto elements = ReadComplexValue(*file);
    // A notification must name as many elements as were registered, and an unknown name ends it
    // below before anything is sent. The elements go out together in one call or not at all.
    if (!elements || elements->size() != m_elements.size()) return;
    std::vector<vextitemvalue> records;
    records.reserve(elements->size());
    const bool goodOnly = connection->GoodUpdatesOnly();
    for (const ComplexElement& element : *elements) {
      const auto found = m_elements.find(element.name);
      if (found == m_elements.end()) return;
      // With good updates only, the bad elements are left out and the others still go: of three
      // elements with one bad, two are sent.
      if (!goodOnly || IsGood(element.quality))
        records.push_back(Record(found->second, element.value.Get(), element.quality, element.timestamp));
    }
    const uint32_t handle = connection->GetDatabaseHandle();
    Layer().UpdateItems(static_cast<uint32_t>(records.size()), records.data(), handle);
    m_updateError.store(false);
  } catch (vextexception& error) {
    ReportUpdateError(error.getMessage());
  } catch (...) {
    // A damaged notification of a complex tag is dropped without a message.
  }
}

bool CHubItem::Send(const VARIANT& value, WORD quality, const FILETIME& timestamp) {
  COracleConnection* connection = GetConnection();
  // False stands for a value held off by the quality setting as well as for a failed send;
  // SendInSlot gives the slot back in both cases.
  if (connection == nullptr || (connection->GoodUpdatesOnly() && !IsGood(quality))) return false;
  return Guarded(
      [&] {
        SendOne(connection->GetDatabaseHandle(), m_handle, value, quality, timestamp);
        m_updateError.store(false);
      },
      [&](const char* message) { ReportUpdateError(message); });
}

bool CHubItem::HeldValue::SameAs(const HeldValue& other) const {
  // The time stamp counts, so the same value read again a second later is a new reading and is
  // sent.
  return quality == other.quality && timestamp.dwLowDateTime == other.timestamp.dwLowDateTime &&
         timestamp.dwHighDateTime == other.timestamp.dwHighDateTime &&
         !nx::com::VariantsDiffer(value.Get(), other.value.Get());
}

void CHubItem::SendInSlot(const HeldValue& value, ULONGLONG sentAt, ULONGLONG before) {
  const bool sent = Send(value.value.Get(), value.quality, value.timestamp);
  std::lock_guard lock(m_valueLock);
  if (sent) {
    // Kept so that SendHeldValue can recognise a repeat of this reading.
    m_lastSentValue = value;
  } else if (m_lastSent == sentAt) {
    // The slot is given back only while it is still this one. The layer was called outside the
    // lock, so another thread may have taken a later slot meanwhile, and restoring `before` would
    // erase it.
    m_lastSent = before;
  }
}

// Values are sent at most one per spacing. A value within the spacing of the last one sent is
// held back, in place of one held before, and sent when the spacing ends (SendHeldValue), so
// that the database ends with the tag's last value; not when it is the very reading sent last
// (value, quality and time stamp), which the database holds already. The slot is taken before the layer is
// called, outside the lock, and given back when the value was not sent.
void CHubItem::OnUpdate(const VARIANT& value, const WORD* quality, const FILETIME* timestamp) {
  // Complex tags leave here, so the spacing and the holding back do not apply to them.
  if (value.vt == VT_UNKNOWN) {
    OnComplexUpdate(value);
    return;
  }
  COracleConnection* connection = GetConnection();
  if (connection == nullptr) return;
  // Arrays of one dimension pass. The message shares its flag with failed updates, so it is not
  // repeated until a value has been sent.
  if ((value.vt & VT_ARRAY) != 0 && value.parray != nullptr && SafeArrayGetDim(value.parray) > 1) {
    ReportOnce(m_updateError, MessageText(kMsgMultidimensionalArray, GetReference(), connection->GetName()));
    return;
  }
  // A missing quality counts as good.
  const WORD valueQuality = quality != nullptr ? *quality : kGoodQuality;
  // A value that would not be sent neither takes the slot nor replaces a held one.
  if (connection->GoodUpdatesOnly() && !IsGood(valueQuality)) return;
  try {
    // The value is copied because it may be held beyond this call. A missing time stamp is filled
    // in now, so a held value carries the time it arrived and not the time it is sent.
    HeldValue update{nx::com::OwnedVariant(value), valueQuality, timestamp != nullptr ? *timestamp : Now()};
    const ULONGLONG now = nx::win::WallClockNow();
    ULONGLONG before = 0;
    {
      std::lock_guard lock(m_valueLock);
      // With the last slot at 10,000,000, a value at 13,000,000 is held and one at 15,000,000 is
      // sent. A clock set back, say to 9,000,000, also sends; without that test the unsigned
      // difference would wrap around.
      if (m_lastSent != 0 && now >= m_lastSent && now - m_lastSent < kMinValueSpacing) {
        m_held = std::move(update);
        return;
      }
      // This value is newer than the held one, which would otherwise follow it and end up as the
      // last value.
      m_held.reset();
      before = std::exchange(m_lastSent, now);
    }
    // `update` is still whole here, since the branch that moves it returns.
    SendInSlot(update, now, before);
  } catch (...) {
    // Catches what fails outside the layer call, such as the copy, so that no exception reaches
    // the host; Send reports its own failures.
    ReportUpdateError(kUnexpectedException);
  }
}

void CHubItem::SendHeldValue() {
  const ULONGLONG now = nx::win::WallClockNow();
  std::optional<HeldValue> held;
  ULONGLONG before = 0;
  {
    std::lock_guard lock(m_valueLock);
    // If the slot was given back and is 0 again, the difference is huge and the held value goes
    // out without waiting.
    if (!m_held || (now >= m_lastSent && now - m_lastSent < kMinValueSpacing)) return;
    held = std::move(m_held);
    // Moving from an optional leaves it filled with a moved-from value, so it has to be emptied,
    // or the next round would find a value to send.
    m_held.reset();
    // A repeat is dropped before the slot is taken, so it does not delay the next value.
    if (m_lastSentValue && held->SameAs(*m_lastSentValue)) return;
    before = std::exchange(m_lastSent, now);
  }
  SendInSlot(*held, now, before);
}

// An invalidation is sent at once; a value held back from before it is dropped, so that it
// does not follow the invalidation into the database.
void CHubItem::OnInvalidate(WORD quality, const FILETIME* timestamp) {
  COracleConnection* connection = GetConnection();
  if (connection == nullptr || connection->GoodUpdatesOnly()) return;
  {
    std::lock_guard lock(m_valueLock);
    m_held.reset();
    // After the invalidation the database no longer ends with this reading, so the same reading
    // arriving again must not be taken for a repeat.
    m_lastSentValue.reset();
  }
  Send(ZeroReal(), quality, timestamp != nullptr ? *timestamp : Now());
}

bool CMesItem::Register(const CString& connection, uint32_t handle) {
  const CString reference = GetReference();
  Attachment attachment;
  if (!Attach(ClientItem(), reference, attachment, true)) return false;
  IOracleHostCallback* host = Host();
  CString& description = attachment.description;
  const bool registered = Guarded(
      [&] {
        CStringArray names;
        // These tags are refused by an exception so that the refusal takes the same path as a
        // layer failure: one report, then the release at the host.
        if ((attachment.type & VT_ARRAY) != 0 || host->GetComplexTagElements(&ClientItem(), &names))
          throw vextexception("references to complex or array tags are not allowed");
        // A tag without a description is entered under its reference.
        if (description.IsEmpty()) description = reference;
        Layer().AddMesItem(handle, reference, description, m_expire.GetMilliseconds());
        vextitemdef def{nullptr, reference};
        m_handle = Layer().RegisterItem(def);
      },
      [&](const char* message) {
        ReportOnce(m_registrationError, MessageText(kMsgRegisterMesItem, reference, connection, message));
      });
  if (!registered) {
    host->ReleaseItem(&ClientItem());
    return false;
  }
  m_registrationError.store(false);
  host->ActivateItem(&ClientItem(), TRUE);
  return true;
}

// Takes the steps of Register in reverse: the host first, then the handle, then the entry under
// the connection.
void CMesItem::Deregister(const CString& connection, uint32_t handle) {
  if (IOracleHostCallback* host = Host()) {
    host->ActivateItem(&ClientItem(), FALSE);
    host->ReleaseItem(&ClientItem());
  }
  const CString reference = GetReference();
  if (Guarded(
          [&] {
            Layer().DeregisterItem(m_handle);
            Layer().DeleteMesItem(handle, reference);
          },
          [&](const char* message) {
            ReportOnce(m_deregistrationError, MessageText(kMsgUnregisterMesItem, reference, connection, message));
          }))
    m_deregistrationError.store(false);
}

// Unlike a hub item, this kind has no quality filter and no spacing; values are passed on as they
// arrive.
void CMesItem::Send(const VARIANT& value, WORD quality, const FILETIME& timestamp) {
  COracleConnection* connection = GetConnection();
  if (connection == nullptr) return;
  Guarded(
      [&] {
        SendOne(connection->GetDatabaseHandle(), m_handle, value, quality, timestamp);
        m_updateError.store(false);
      },
      [&](const char* message) {
        ReportOnce(m_updateError, MessageText(kMsgUpdateMesItem, GetReference(), connection->GetName(), message));
      });
}

void CMesItem::OnUpdate(const VARIANT& value, const WORD* quality, const FILETIME* timestamp) {
  // Register refuses complex and array tags, and a value of such a type is dropped here without a
  // message.
  if (value.vt == VT_UNKNOWN || (value.vt & VT_ARRAY) != 0) return;
  const nx::com::OwnedVariant copy(value);
  Send(copy.Get(), quality != nullptr ? *quality : kGoodQuality, timestamp != nullptr ? *timestamp : Now());
}

void CMesItem::OnInvalidate(WORD quality, const FILETIME* timestamp) {
  Send(ZeroReal(), quality, timestamp != nullptr ? *timestamp : Now());
}

// Connections.

void CHubConnection::Configure(vextdbconfig& config) {
  TIME_ZONE_INFORMATION zone;
  // When the zone cannot be loaded, the configuration keeps the destination zone it was created
  // with.
  if (LoadTimeZoneInformation(m_timeZone, zone)) config.setDestinationTimezone(&zone);
}

// The temporary string lives until the end of this statement, so the pointer is valid just for the
// call.
void CMesConnection::Configure(vextdbconfig& config) { config.setMESUserName(Ansi(m_applicationUserId).c_str()); }

bool COracleConnection::Register() {
  const bool registered = Guarded(
      [&] {
        // The three strings are named variables because the configuration is built from their
        // pointers; they have to last until RegisterConnection returns.
        const std::string user = Ansi(m_userName);
        const std::string password = Ansi(m_password);
        const std::string connect = Ansi(m_connectionString);
        vextdbconfig config(user.c_str(), password.c_str(), connect.c_str(),
                            m_kind == kKindMoc ? vextdbconfig::MTH : vextdbconfig::MES);
        Configure(config);
        m_handle.store(Layer().RegisterConnection(config));
      },
      [&](const char* message) {
        ReportOnce(m_registrationError,
                   MessageText(m_kind == kKindMoc ? kMsgRegisterMocConnection : kMsgRegisterMesConnection, GetName(),
                               CString(), message));
      });
  if (registered) m_registrationError.store(false);
  // Cleared after a failed attempt too. The attempt used the current settings, and an unconnected
  // connection is tried again at the next tick anyway.
  m_restart.store(false);
  return registered;
}

void COracleConnection::Deregister() {
  if (Guarded([&] { Layer().DeregisterConnection(m_handle.load()); },
              [&](const char* message) {
                ReportOnce(m_deregistrationError,
                           MessageText(m_kind == kKindMoc ? kMsgUnregisterMocConnection : kMsgUnregisterMesConnection,
                                       GetName(), CString(), message));
              }))
    m_deregistrationError.store(false);
}

void COracleConnection::Tick(bool stop) {
  std::lock_guard lock(m_lock);
  const CString name = GetName();
  // Deleted items go first, while the connection's handle is still valid; ticking with stop set
  // deregisters an item that was registered and leaves others alone.
  while (COracleItem* item = m_deletedItems.Pop()) {
    item->Tick(name, m_handle.load(), true);
    delete item;
  }
  if (m_connected.load()) {
    if (IsEnabled() && !m_restart.load() && !stop) {
      m_items.Tick(name, m_handle.load(), false);
      return;
    }
    // The items must be undone before the connection, as their deregistration is given its handle.
    // A restart takes two ticks: this one ends the connection, the next one registers it with the
    // new settings.
    m_items.Tick(name, m_handle.load(), true);
    Deregister();
    m_connected.store(false);
    return;
  }
  // Register runs last in the condition, so a disabled or stopping connection is not registered.
  // The items are ticked at once, without waiting for another round.
  if (IsEnabled() && !stop && Register()) {
    m_connected.store(true);
    m_items.Tick(name, m_handle.load(), false);
  }
}

void COracleConnection::SendHeldValues() {
  std::lock_guard lock(m_lock);
  // Without a connection there is no valid handle to send to; held values stay with their items.
  if (m_connected.load()) m_items.SendHeldValues();
}

void COracleConnectionTable::SendHeldValues() {
  // Does not wait: while a tick or another user holds the table, this round is given up and the
  // values stay held for the next one.
  std::unique_lock lock(m_guard, std::try_to_lock);
  if (!lock.owns_lock()) return;
  for (int i = 0; i < GetCount(); ++i) static_cast<COracleConnection*>(GetAt(i))->SendHeldValues();
}

bool COracleConnectionTable::Tick(bool stop, unsigned waitMs) {
  std::unique_lock lock(m_guard, std::defer_lock);
  // The largest unsigned number means waiting without a limit. With other numbers the result is
  // false when the lock was not free in time, and nothing has been done.
  if (waitMs == ~0u)
    lock.lock();
  else if (!lock.try_lock_for(std::chrono::milliseconds(waitMs)))
    return false;
  // Connections taken out of the table are ticked with stop set before they are destroyed, so that
  // they and their items are deregistered first.
  while (COracleConnection* connection = m_deleted.Pop()) {
    connection->Tick(true);
    delete connection;
  }
  for (int i = 0; i < GetCount(); ++i) static_cast<COracleConnection*>(GetAt(i))->Tick(stop);
  return true;
}

// Destroys the connections no tick has taken from the queue; they are not ticked here, so nothing
// is deregistered.
COracleConnectionTable::~COracleConnectionTable() {
  while (COracleConnection* connection = m_deleted.Pop()) delete connection;
}

}  // namespace nx::oralink
