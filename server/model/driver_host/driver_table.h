// The drivers the server found at start-up, in the order the enumeration found them. The
// table owns them. Filled once on the main thread before any channel starts; read only after.
#pragma once

#include <memory>
#include <vector>

#include "platform/win/types.h"

class CDriver;

class CDriverTable {
 public:
  CDriverTable() = default;
  ~CDriverTable();
  CDriverTable(const CDriverTable&) = delete;
  CDriverTable& operator=(const CDriverTable&) = delete;

  // Creates one driver per "*_u.dll" in the folder and reads its information block. A
  // module that cannot be bound is skipped (event 2839); two modules with one driver name
  // empty the table (event 1816). True when at least one driver was found.
  bool EnumerateDrivers(const WCHAR* folder);
  // The first driver of that name (case ignored); when none and `alsoFamilyName` is set, the
  // first whose family name matches; else null.
  CDriver* FindDriver(const WCHAR* name, bool alsoFamilyName = false) const;
  // Null outside 0 to count - 1.
  CDriver* GetAt(int index) const;
  // Takes ownership.
  void Add(CDriver* driver);
  int GetCount() const { return static_cast<int>(m_drivers.size()); }

 private:
  void DeleteAll();

  std::vector<std::unique_ptr<CDriver>> m_drivers;
};
