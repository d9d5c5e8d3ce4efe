// One OPC item: the client item through which a tag delivers values to a group's client. It
// keeps the value cache (the value last reported, the latest value under a deadband, quality
// and time stamps), the client's view of it (client handle, requested type, conversion), the
// change flags the group's update thread takes, and its active state in the tag database.
//
// The tag calls OnUpdate and OnInvalidate on driver threads; everything they touch is guarded
// by the item's lock. The group takes its own item lock before an item's lock, never after;
// its update thread takes an item's lock once per pass (TakeForPass).
//
// A change touches two of the item's cache lines and a pass one (see the fields), and the
// items lie side by side in storage of their own, so that delivering to many items waits on
// memory as little as it can.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <new>
#include <string>

#include "common/contract/item.h"
#include "platform/com/variant.h"
#include "platform/sync/ordered_mutex.h"
#include "server/opc/groups/change_set.h"
#include "server/opc/groups/sample_buffer.h"
#include "server/opc/handle_object.h"

namespace nx::opc {

class COpcGroup;

// Qualities the items use.
inline constexpr WORD kQualityBad = 0x00;
inline constexpr WORD kQualityNotConnected = 0x08;
inline constexpr WORD kQualityOutOfService = 0x1C;
inline constexpr WORD kQualityGood = 0xC0;

// The cache line the item's fields are laid out on.
inline constexpr std::size_t kOpcItemCacheLine = 64;

// The tag's view comes first, so that its virtual table and links share the item's first cache
// line with the handle table's.
class alignas(kOpcItemCacheLine) COpcItem final : public CItem, public COpcHandleObject {
 public:
  // A new item of `group` (which may be null), with the group's deadband.
  explicit COpcItem(COpcGroup* group);
  // A copy of `source` for a cloned group: identity, types, client handle, quality, deadband
  // and active flag; no value.
  COpcItem(COpcGroup* group, const COpcItem& source);
  ~COpcItem() override;
  // Items lie side by side in a pool of their own (slot_pool.h).
  static void* operator new(std::size_t size, std::align_val_t alignment);
  static void operator delete(void* item, std::align_val_t alignment) noexcept;

  void OnUpdate(const VARIANT& value, const WORD* quality, const FILETIME* timestamp) override;
  void OnInvalidate(WORD quality, const FILETIME* timestamp) override;
  // Hands the outcome (nonzero: success) to the group's request that started the write.
  void OnWriteComplete(int result, DWORD transaction) override;

  bool IsActive() const { return m_active; }
  // Changes the client's active flag and asks the tag database to follow while the group is
  // active; a refusal keeps the flag. An item that ends inactive with `setOutOfService` gets
  // the out-of-service quality. False when the tag database refused.
  bool SetActive(bool active, bool setOutOfService);

  // Activates the item in the tag database for one device read, once until the activation is
  // taken back; the next report makes it fresh. False when the tag database refused.
  bool ActivateForDeviceRead();
  // Returns and clears the device-read activation.
  bool TakeDeviceReadActivation();
  // Whether the last update is recent enough: any age for 0xFFFFFFFF, at most `maxAge` ms
  // before `since`, or (0) at or after `since`.
  bool IsFresh(const FILETIME& since, DWORD maxAge);
  // Reports the value as bad (quality 0) from now on, until the next update.
  void InvalidateBad();

  // The deadband as a fraction; `own` marks one the client set for this item (the group's
  // deadband then no longer applies to it).
  void SetDeadband(double fraction, bool own);
  double GetDeadband() const;
  bool HasOwnDeadband() const;

  // The sampling rate in milliseconds (0: none); setting one other than 0 lets the next
  // change out at once.
  void SetSamplingRate(DWORD milliseconds);
  DWORD GetSamplingRate() const;
  // Creates (with the sampling rate) or destroys the sample buffer with its samples.
  void EnableSampleBuffer(bool enable);
  bool HasSampleBuffer() const;
  std::size_t QueuedSampleCount() const;
  // The oldest sample in the requested type: S_OK, E_FAIL when none is queued, E_UNEXPECTED
  // without a buffer.
  HRESULT PopSample(VARIANT& value, WORD& quality, FILETIME& time);
  // Whether the full buffer dropped samples since the last call (false without a buffer).
  bool TakeSampleOverflow();

  // How values convert to the requested type, the same for every item of a group; read before
  // any item's lock is taken (a pass reads them once for all its items).
  struct ConversionRules {
    LCID lcid = 0;
    bool arrayRules = false;
  };
  static ConversionRules GroupConversionRules(const COpcGroup* group);

  // What a periodic pass of the group's update thread has to send of the item.
  enum class PassRead { kNothing, kCurrent, kSamples };
  // One pass's look at an active item that is connected, under one lock, with its group's
  // conversion rules: returns and clears the changed flag (with `all` the item is sent whether
  // it changed or not) and, unless its sample buffer holds samples (read then on their own),
  // reads into `entry` what GetValue and GetQuality would give, with its handles. A taken
  // change marks the first value delivered. An item sampled more slowly than its group
  // updates, without a buffer, lets a change out at most once per sampling period; a change
  // held back stays pending.
  PassRead TakeForPass(bool all, const ConversionRules& rules, ChangeEntry& entry);
  // The initial pass's look at an item, under one lock: once, for the first value of an item
  // (it arrived, was not delivered yet and changed), reads it as TakeForPass does; the first
  // value is marked delivered whether it changed or not.
  PassRead TakeInitialForPass(const ConversionRules& rules, ChangeEntry& entry);
  // Asks the processor to fetch, ahead of TakeForPass, the one cache line it touches: a pass
  // walks items that driver threads wrote last, each a wait on memory otherwise.
  void PrefetchForPass() const { PrefetchChangeLine(); }

  // The value to send (the stored value, or with `filtered` false the latest one under a
  // deadband), in the requested type when the item converts, with the times of the last update
  // and of the last change (either may be null). An item without a value reports quality bad
  // and leaves `value` empty.
  HRESULT GetValue(VARIANT& value, bool filtered, FILETIME* lastUpdate, FILETIME* lastChange);
  // The value GetValue would give, leaving the quality as it is (to size what will be sent).
  HRESULT PeekValue(VARIANT& value, bool filtered);
  WORD GetQuality() const;

  const std::u16string& GetItemId() const { return m_itemId; }
  void SetItemId(std::u16string id) { m_itemId = std::move(id); }
  const std::u16string& GetAccessPath() const { return m_accessPath; }
  void SetAccessPath(std::u16string path) { m_accessPath = std::move(path); }
  // The access path, a full stop and the item ID; the item ID alone without access path.
  std::u16string GetFullItemId() const;
  VARTYPE GetRequestedType() const;
  void SetRequestedType(VARTYPE type);
  VARTYPE GetCanonicalType() const;
  void SetCanonicalType(VARTYPE type);
  DWORD GetAccessRights() const { return m_accessRights; }
  void SetAccessRights(DWORD rights) { m_accessRights = rights; }
  OPCHANDLE GetClientHandle() const;
  void SetClientHandle(OPCHANDLE handle);
  bool Converts() const;
  void SetConverts(bool converts);
  bool IsAdded() const { return m_added; }
  void SetAdded(bool added) { m_added = added; }
  COpcGroup* Group() const { return m_group; }

 private:
  // Asks for the cache line of the lock and the value cache to be fetched for writing (x86-64's
  // PREFETCHW, a no-op on the processors that lack it), so that the lock taken next finds it
  // its own; a plain prefetch would fetch it shared and the lock would then wait for it again.
  void PrefetchChangeLine() const {
#if defined(__x86_64__)
    asm volatile("prefetchw %0" : : "m"(*reinterpret_cast<const char*>(&m_lock)));
#else
    __builtin_prefetch(&m_lock, 1);
#endif
  }
  bool GroupActive() const;
  // Under the lock: takes the changed flag (see TakeForPass) at the group's update rate.
  bool TakeChangedLocked(DWORD updateRate);
  // Under the lock: what a pass sends of the item, unless its sample buffer holds samples.
  PassRead ReadForPassLocked(const ConversionRules& rules, ChangeEntry& entry);
  void Invalidate(WORD quality, const FILETIME& time);
  ConversionRules ReadConversionRules() const { return GroupConversionRules(m_group); }
  // GetValue, with `markEmptyBad` the quality of an item without a value made bad.
  HRESULT ReadValue(VARIANT& value, bool filtered, FILETIME* lastUpdate, FILETIME* lastChange, bool markEmptyBad);
  // Under the lock: `source` in the requested type when the item converts.
  HRESULT CopyForClient(VARIANT& value, const VARIANT& source, const ConversionRules& rules) const;

  // The item lies on cache lines of its own: the first holds the tag's and the handle table's
  // views (the virtual tables, the tag's links, the engineering range), read on each update but
  // written only when the item is linked; the second, from the server handle on, everything a
  // change and a pass touch, written by both; the rest lies apart (the cold fields, read only
  // where one of the flags below says they matter, or when the item is added or browsed).
  mutable nx::sync::OrderedCompactMutex m_lock{nx::sync::LockLevel::kOpcItem};
  std::atomic<bool> m_active{false};
  // Set and cleared under the lock; read without it by a pass that finds the item unchanged.
  std::atomic<bool> m_changed{false};
  // Set under the lock; read without it by an initial pass that finds the item delivered.
  std::atomic<bool> m_initialDelivered{false};
  // Under the lock, in one byte. The last three say whether the cold fields matter: a deadband
  // (m_deadband is not 0), a sample buffer (m_samples is set), a sampling rate (not 0).
  bool m_initialPending : 1 = false;
  bool m_deviceRead : 1 = false;
  bool m_converts : 1 = false;
  bool m_firstSample : 1 = false;
  bool m_ownDeadband : 1 = false;
  bool m_hasDeadband : 1 = false;
  bool m_buffered : 1 = false;
  bool m_sampled : 1 = false;
  WORD m_quality = kQualityNotConnected;
  VARTYPE m_requestedType = VT_EMPTY;
  OPCHANDLE m_clientHandle = 0;
  FILETIME m_lastUpdate{};
  FILETIME m_lastChange{};
  VARIANT m_value{};
  COpcGroup* const m_group;
  // Cold.
  double m_deadband = 0;
  VARIANT m_latest{};
  std::unique_ptr<SampleBuffer> m_samples;
  DWORD m_samplingRate = 0;
  DWORD m_lastSampleTick = 0;
  bool m_added = false;
  VARTYPE m_canonicalType = VT_EMPTY;
  DWORD m_accessRights = 1;
  std::u16string m_itemId;
  std::u16string m_accessPath;
};

}  // namespace nx::opc
