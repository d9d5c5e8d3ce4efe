// A tag as drivers see it: one data point of a device with its address, raw data type, scan
// rate and access, and the operations through which a driver reports values, invalid values
// and write results and keeps its own handle for the tag.
//
// Drivers call only the virtual operations; their order (the 25 of CTableObj, then the tag's
// own) is part of the server-driver contract and never changes. The server implements them,
// together with the non-virtual operations below, which only the server calls.
//
// Client items: each client reference to the tag (CItem) is linked into the tag's list. The
// first item hands the tag to the driver of its channel, the last takes it back. Values,
// invalidations and write results reach every item under the tag's lock, on the driver's
// thread; a scaled tag hands its items a scaled copy and never changes the driver's value.
#pragma once

#include <atomic>

#include "common/tables/table_obj.h"
#include "common/values/datatype.h"
#include "platform/com/variant.h"
#include "platform/mfc/cstring.h"
#include "platform/win/time.h"
#include "platform/win/types.h"

class CChannel;
class CDevice;
class CItem;
class CScaling;
class CTagTable;

namespace nx::bytes {
class ByteReader;
}

class CTag : public CTableObj {
 public:
  // Bits of the tag-flag word.
  enum : DWORD {
    kFlagValid = 0x01,            // the driver accepted the address and data type
    kFlagReadWrite = 0x02,        // clear: read only
    kFlagClientTag = 0x04,        // a runtime tag, deleted when its driver releases it
    kFlagInternal = 0x08,         // an internal tag: never handed to a driver
    kFlagScaling = 0x10,          // set exactly when the tag holds a scaling
    kFlagAddingToDriver = 0x20,   // only while AddToDriver runs
    kFlagRespectDataType = 0x40,  // clients get the client data type
  };
  static constexpr DWORD sm_dwDefaultScanRateMS = 100;
  // Format version of the tag record.
  static constexpr unsigned short kTagRecordVersion = 2;

  // For stand-ins of tags outside the server (the driver test host's fake tags).
  CTag(bool tracked, unsigned short version) : CTableObj(kRecordTag, tracked, version) {}
  // A new tag: read/write, scan rate 100 ms, raw data type Default, no scaling. Untracked
  // tags (internal, property and runtime tags) never become modified.
  explicit CTag(bool tracked);
  // Copies the record part and then assigns (operator=).
  CTag(const CTag& other);
  // Copies the flag word, description, address, scan rate and raw data type, and the
  // scaling as an independent copy; not the client items, the driver handle or the
  // property tags.
  CTag& operator=(const CTag& other);

  ~CTag() override;
  int Load(CXmlFile* xml, void* element, const WCHAR* prefix) override;
  int Load(CFile* file, bool settingsOnly) override;
  int Save(CXmlFile* xml, void* element, const WCHAR* prefix) override;
  int Save(CFile* file, bool settingsOnly) override;

  virtual const WCHAR* GetDescription();
  virtual const WCHAR* GetAddress();
  virtual DATATYPE GetRawDataType();
  // Milliseconds.
  virtual DWORD GetScanRate();
  // 1 read/write, 0 read only.
  virtual int GetReadWrite();
  virtual int GetRespectGUIDataType();
  // A completed read. The quality and time stamp may be null; the value stays the caller's.
  virtual void OnUpdate(const VARIANT& value, const WORD* quality, const FILETIME* timestamp);
  // A finished write, with the transaction that came with it.
  virtual void OnWriteComplete(int result, DWORD transaction);
  // A failed read.
  virtual void OnInvalidate(const WORD* quality, const FILETIME* timestamp);
  // The driver's handle for the tag, kept until OnDriverRelease.
  virtual void OnDriverAttach(ULONG_PTR handle);
  virtual void OnDriverRelease();
  virtual ULONG_PTR GetDriverID();
  // The device the tag belongs to, null when none.
  virtual CDevice* GetDevice();

  // ---- settings (each setter keeps the mirroring property tag current) ----

  // Sets the name and the name property tag.
  void SetNameEx(const WCHAR* name);
  void SetDescription(const WCHAR* description);
  void SetAddress(const WCHAR* address);
  // The lowest bit: 1 read/write, 0 read only.
  void SetReadWrite(int readWrite);
  void SetRawDataType(DATATYPE type);
  // Rounded down to a multiple of 10 ms, kept between 10 and 99999990.
  void SetScanRate(DWORD milliseconds);
  // A copy of the scaling, or none for null; refreshes the scaling property tags always.
  void SetScaling(const CScaling* scaling);
  void SetRespectGUIDataType(int respect);
  // The type clients see: the raw type, or with scaling the scaled type (its array form for
  // an array raw type).
  DATATYPE GetClientDataType();
  CScaling* GetScaling() { return m_scaling; }
  DWORD GetFlags() const { return m_tagFlags.load(); }
  bool IsValid() const { return HasFlag(kFlagValid); }
  bool IsReadWrite() const { return HasFlag(kFlagReadWrite); }
  bool IsClientTag() const { return HasFlag(kFlagClientTag); }
  bool IsInternal() const { return HasFlag(kFlagInternal); }
  bool IsScalingEnabled() const { return HasFlag(kFlagScaling); }
  void SetValid(bool valid) { SetFlag(kFlagValid, valid); }
  bool IsActive() const { return m_activeCount.load() != 0; }
  bool GetAutoGenerated() const { return m_autoGenerated; }
  void SetAutoGenerated(bool autoGenerated) { m_autoGenerated = autoGenerated; }
  static int GetMaxAddressLen() { return 1024; }
  static int GetMaxDescriptionLen() { return 64; }

  // The fifteen property tags, made on the first call; null for an internal tag.
  CTagTable* GetProperties();

  // ---- client items ----

  // Links the item in; the first item of a tag that is not internal hands the tag to the
  // driver of the item's channel. 1 attached, 0 refused by the driver (nothing changed).
  int AddClientItem(CItem* item);
  // Unlinks the item; after the last item a tag that is not internal leaves its table and
  // goes back to the driver.
  void RemoveClientItem(CItem* item);
  // RemoveClientItem in its two steps, for a caller that holds a lock which the hand-back
  // (it may take the driver several attempts) should not hold: DetachClientItem unlinks the
  // item, and after the last item of a tag that is not internal takes the tag out of its
  // table and returns true with the channel to hand it back through, which the caller then
  // does with ReturnToDriver. False when nothing is to be handed back.
  bool DetachClientItem(CItem* item, CChannel*& channel);
  // Hands the tag back to the driver of the channel, asking again (a bounded number of
  // times) while the driver is not ready. A client tag may be gone once this returns.
  void ReturnToDriver(CChannel* channel);
  // Adds `delta` to the number of active items; returns the number before.
  DWORD UpdateActiveRefCount(int delta);

  // A legacy ".kdp" record of record version 1 to 4; 0 for another version or a record
  // that ends early.
  int LoadKDP(nx::bytes::ByteReader& archive, int recordVersion);

 protected:
  // Hands the tag to the driver of the first item's channel; 1 when the driver accepted it.
  int AddToDriver();
  void CreateInternalPropertyTags();
  bool HasFlag(DWORD flag) const { return (m_tagFlags.load() & flag) != 0; }
  void SetFlag(DWORD flag, bool on) {
    if (on)
      m_tagFlags.fetch_or(flag);
    else
      m_tagFlags.fetch_and(~flag);
  }

 private:
  // The property tags, once made, show the tag's current settings: these store the
  // current setting in one, the ten scaling ones or all of them and tell their items.
  void RefreshPropertyTag(UINT nameId);
  void UpdateScalingPropertyTags();
  void RefreshPropertyTags();
  // The property table when it has been made, else null.
  CTagTable* MadePropertyTable();
  // Takes the item out of the list; false when it is not in it.
  bool Unlink(CItem* item);

  std::atomic<DWORD> m_tagFlags{kFlagReadWrite};  // read by driver threads without the lock
  CString m_description;
  CString m_address;
  DWORD m_scanRate = sm_dwDefaultScanRateMS;
  DATATYPE m_rawDataType = DATATYPE_DEFAULT;
  CScaling* m_scaling = nullptr;  // owned; set exactly when kFlagScaling is
  CItem* m_items = nullptr;       // newest first, linked through CItem::GetNext
  std::atomic<DWORD> m_activeCount{0};
  bool m_autoGenerated = false;
  CTagTable* m_properties = nullptr;  // owned; made on the first GetProperties
};
