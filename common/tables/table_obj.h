// The base of every configuration record (channel, device, tag group, tag, alias, phone-book
// entry, user, computed tag group, computed tag): a name, a kind, a format version, the
// selected and modified flags, a reference count, a word for the owner's use and a lock.
//
// Drivers reach records only through the virtual operations, so their order below is part of
// the server-driver contract: derived classes append theirs after these and never reorder.
//
// Changes propagate upwards: a record marked modified marks its table, which marks the record
// that owns the table, and so on to the project's top; AddRef and Release do the same with the
// reference counts. Failures inside the binary loads raise the int -1.
#pragma once

#include <atomic>

#include "platform/mfc/cstring.h"
#include "platform/sync/critical_section.h"
#include "platform/win/types.h"

class CFile;
class CTable;
class CXmlFile;

// Record type codes.
enum : short {
  kRecordChannel = 0,
  kRecordDevice = 1,
  kRecordTagGroup = 2,
  kRecordTag = 3,
  kRecordAlias = 4,
  kRecordPhoneBookEntry = 5,
  kRecordUser = 6,
  kRecordComputedTagGroup = 8,
  kRecordComputedTag = 9,
};

class CTableObj {
 public:
  // An untracked record (tracked false) never becomes modified.
  CTableObj(short type, bool tracked, unsigned short version);
  // Copies type, version, the tracking and the name; the copy is unmodified, unselected, in no
  // table, with reference count and parameter 0.
  CTableObj(const CTableObj& other);
  CTableObj& operator=(const CTableObj&) = delete;

  virtual ~CTableObj();

  // XML: the `Name` child element (with the caller's namespace prefix) of the record element.
  // A rejected name leaves its reason in the CXmlFile's error text. 1 on success, 0 on failure.
  virtual int Load(CXmlFile* xml, void* element, const WCHAR* prefix);
  // Binary: the record head (reserved word, type, version, selected byte, name). Raises -1 on
  // a short read, a type other than the record's own or a damaged name. Derived classes read
  // their fields after it.
  virtual int Load(CFile* file, bool settingsOnly);
  virtual int Save(CXmlFile* xml, void* element, const WCHAR* prefix);
  virtual int Save(CFile* file, bool settingsOnly);

  virtual const WCHAR* GetName();
  // Renames and re-sorts the record in its table; nothing when the text is identical.
  virtual void SetName(const WCHAR* name);
  // The owners' names and this one's, joined with periods.
  virtual void GetQualifiedName(CString& name);
  // A pointer-wide word for the owner's use (a tag keeps its driver's handle there).
  virtual ULONG_PTR GetParam();
  virtual void SetParam(ULONG_PTR param);
  virtual bool IsSelected();
  virtual void SetSelected(bool selected);
  // Removes the record from its table, if any, and destroys it.
  virtual void Delete();
  virtual void AddRef();
  virtual void Release();
  virtual ULONG GetRefCount();
  virtual void Lock();
  virtual void Unlock();
  // Debug builds: aborts unless the calling thread holds the record's own lock.
  void AssertLocked(const char* what) const { m_lock.AssertHeld(what); }
  virtual void SetModified(bool modified);
  virtual bool IsModified();
  virtual bool IsInTable();
  virtual int GetVersion();
  virtual short GetType();
  virtual CTable* GetTable();
  // The record that owns this record's table; null when the record is in no table.
  virtual CTableObj* GetParent();

  void SetType(short type) { m_type = type; }
  // For records whose loads settle the version (a record read in an older form is kept in
  // the current one).
  void SetVersion(unsigned short version) { m_version = version; }
  void SetTable(CTable* table) { m_table = table; }

 private:
  enum : BYTE { kUntracked = 0x01, kModified = 0x02, kSelected = 0x04 };

  bool HasFlag(BYTE flag) const { return (m_flags.load() & flag) != 0; }

  short m_type;
  unsigned short m_version;
  std::atomic<BYTE> m_flags;
  CString m_name;
  CTable* m_table = nullptr;
  std::atomic<ULONG> m_refCount{0};
  ULONG_PTR m_param = 0;
  CCriticalSection m_lock;
};
