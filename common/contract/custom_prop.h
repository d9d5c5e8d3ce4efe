// The base of every driver's channel and device settings object. The server keeps the object
// with its channel or device record (the owner), stores it with the project and calls the
// virtual operations, in this order; each driver class derives from it and writes its own
// fields after the base record.
//
// Base binary record (little-endian): a reserved word (0), then the version word.
#pragma once

#include "platform/bytes/byte_reader.h"
#include "platform/mfc/cstring.h"
#include "platform/sync/critical_section.h"
#include "platform/win/types.h"

class CFile;
class CTableObj;
class CXmlFile;

class CCustomProp {
 public:
  // Size of the legacy settings block that old device records carry (ApplySettingsRecord).
  static constexpr UINT kSettingsRecordSize = 64;

  CCustomProp(CTableObj* owner, WORD version) : m_owner(owner), m_version(version) {}
  CCustomProp(const CCustomProp&) = delete;
  CCustomProp& operator=(const CCustomProp&) = delete;

  virtual ~CCustomProp() = default;
  // Takes the other's version word and clears the modified flag; derived classes copy their
  // settings too.
  virtual void Copy(const CCustomProp& other);
  // Takes the settings from the legacy settings block; the base takes nothing.
  virtual void ApplySettingsRecord(nx::bytes::ByteReader record);
  // Appends a readable description of the settings; the base appends nothing.
  virtual void GetSettingsText(CString& text);
  // XML: the base reads and writes nothing and succeeds.
  virtual bool Load(CXmlFile* xml, void* element, const WCHAR* prefix);
  // Binary: reads the reserved word (ignored) and the version word; raises the int -1 on a
  // short read. Returns 1.
  virtual int Load(CFile* file);
  virtual bool Save(CXmlFile* xml, void* element, const WCHAR* prefix);
  // Binary: writes the reserved word (0) and the version word. Returns 1.
  virtual int Save(CFile* file);

  // Stores a change of the flag; a change to set marks the owner record modified.
  void SetModified(bool modified);
  bool IsModified() const { return m_modified; }
  CTableObj* GetOwner() const { return m_owner; }
  // The record the object now belongs to (null for none).
  void SetOwner(CTableObj* owner) { m_owner = owner; }
  WORD GetVersion() const { return m_version; }
  void SetVersion(WORD version) { m_version = version; }

  // The object's own lock, for the derived classes' settings.
  void Lock() { m_lock.Lock(); }
  void Unlock() { m_lock.Unlock(); }

 private:
  CTableObj* m_owner = nullptr;
  CCriticalSection m_lock{nx::sync::LockLevel::kCustomProperties};
  WORD m_version;
  bool m_modified = false;
};
