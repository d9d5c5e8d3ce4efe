// An ordered, lockable collection of records of one kind, owned by the record one level up
// (a channel owns its device table, a device its tag and tag-group tables, ...). Records are
// kept sorted by name without regard to case; records of equal names keep their insertion
// order. The table owns its records and destroys them with itself.
//
// The virtual operations are part of the server-driver contract, in this order.
//
// Locking: GetAt, GetRecords, Add, RemoveAt, Remove, Find, MakeUniqueName, DeleteAll, SetModified,
// IsModified, AddRef, Release, Load and operator= take the table's lock; SetAt, InsertAt,
// GetCount, the selection accessors and the saves do not, so callers hold Lock() while they
// walk or change a table that other threads use. Propagation runs bottom-up: a table's lock
// is held while its owner's SetModified/AddRef/Release takes the lock of the owner's table.
#pragma once

#include <vector>

#include "platform/mfc/cstring.h"
#include "platform/sync/critical_section.h"
#include "platform/win/types.h"

class CFile;
class CTableObj;
class CXmlFile;

class CTable {
 public:
  // An untracked table (tracked false) never becomes modified. The record array grows by
  // growStep entries when full.
  CTable(short recordType, bool tracked, int growStep);
  CTable(const CTable&) = delete;

  // Destroys every record.
  virtual ~CTable();

  // A new, empty record of this table's kind.
  virtual CTableObj* CreateRecord() = 0;
  // The index after the last record whose name is not greater than the record's.
  virtual int FindInsertPos(CTableObj* record) const;
  // Creates a record, loads it from the element and inserts it at its sorted position;
  // its index comes back through `index`. 1 on success, 0 on failure.
  virtual int LoadRecord(CXmlFile* xml, void* element, const WCHAR* prefix, int& index);
  // Creates a record, loads it and stores it at the index (stored order, no sorting).
  virtual int LoadRecord(CFile* file, int index);
  virtual int SaveRecord(CXmlFile* xml, void* element, const WCHAR* prefix, int index);
  virtual int SaveRecord(CFile* file, int index);
  // A new copy of the record at the index; null in the base (tables that copy override it).
  virtual CTableObj* CopyRecord(int index) const;

  int GetCount() const { return static_cast<int>(m_records.size()); }
  // Null outside the table.
  CTableObj* GetAt(int index) const;
  // The records in order, taken under the table's lock: for a walk that holds no table lock
  // while it works on each record.
  std::vector<CTableObj*> GetRecords() const;
  // Stores a record at an index inside the table (no sorting) and makes this its table.
  void SetAt(int index, CTableObj* record);
  // Inserts at the sorted position; -1 for a null record or when the array cannot grow.
  int Add(CTableObj* record);
  // Inserts at the index (0 to count); -1 for a null record, a bad index or when the array
  // cannot grow.
  int InsertAt(int index, CTableObj* record);
  // Takes the record out of the table without destroying it; nothing when it is not here.
  void Remove(CTableObj* record);
  void RemoveAt(int index);
  // Remove, then destroy the record.
  void Delete(CTableObj* record);
  void DeleteAll();
  // The first record of that name (without regard to case), or null; its index through
  // `index` when given.
  CTableObj* Find(const WCHAR* name, int* index = nullptr) const;
  // Numbers a taken name until it is free ("Ramp" -> "Ramp1", "Ramp09" -> "Ramp10", only
  // the part after the last period is numbered). False, name unchanged, when no free
  // name fits in 256 characters.
  bool MakeUniqueName(CString& name) const;
  // The first index whose name compares not less than `name` (case-insensitive): the
  // records whose names begin with `name` follow from there. Callers hold Lock().
  int LowerBound(const WCHAR* name) const;

  CTableObj* GetSelectedRecord() const { return GetAt(m_selected); }
  void SetSelectedRecord(int index) { m_selected = index; }
  int GetSelectedIndex() const { return m_selected; }

  CTableObj* GetOwner() const { return m_owner; }
  void SetOwner(CTableObj* owner) { m_owner = owner; }
  short GetType() const { return m_recordType; }
  void SetType(short recordType) { m_recordType = recordType; }

  void SetModified(bool modified);
  // True when the table or any of its records is modified.
  bool IsModified();
  void AddRef();
  void Release();
  void Lock() const { m_lock.Lock(); }
  void Unlock() const { m_lock.Unlock(); }

  // Replaces the records with copies of the source's (CopyRecord); the source is read
  // without its lock.
  CTable& operator=(const CTable& source);

  // Binary framing: reserved word, table version, count, selected index, then the records.
  // A damaged or short file leaves the table empty and returns 0.
  int Load(CFile* file);
  int Save(CFile* file);
  // XML: a list element `listName` under `parent` holding one `recordName` element per
  // record. An absent list loads as an empty table. A rejected record leaves the table
  // empty and its reason in the CXmlFile's error text.
  int Load(CXmlFile* xml, void* parent, const WCHAR* prefix, const WCHAR* listName, const WCHAR* recordName);
  int Save(CXmlFile* xml, void* parent, const WCHAR* prefix, const WCHAR* listName, const WCHAR* recordName);

 private:
  enum : BYTE { kLoading = 0x01, kUntracked = 0x02, kModified = 0x04 };

  // Makes room for one more record; false when the array cannot grow.
  bool Grow();
  // Destroys every record and frees the array, without touching the flags.
  void DestroyRecords();
  // Replaces the array with `count` empty entries, exactly that many; false when that
  // cannot be allocated.
  bool AllocateExactly(int count);
  void LoadRecords(CFile* file);
  void LoadRecords(CXmlFile* xml, void* list, const WCHAR* prefix, const WCHAR* recordName);

  BYTE m_flags;
  int m_growStep;
  int m_selected = -1;
  short m_recordType;
  unsigned short m_version = 0;
  int m_refCount = 0;
  std::vector<CTableObj*> m_records;  // its capacity is the array's size
  CTableObj* m_owner = nullptr;
  mutable CCriticalSection m_lock;
};
