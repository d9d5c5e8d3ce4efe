// An alias: a short name that stands for an object path of the project (a channel and
// device, a tag group or a computed tag group), with an optional scan rate. Clients address
// items and DDE topics through alias names.
//
// Binary form after the record head and name: the mapped path; then, in records of version
// 1, the scan rate (32-bit). XML: "Name" and "MappedTo" (required), "ScanRateMilliseconds"
// (optional, 0 when missing). Loaded scan rates are rounded as SetScanRate rounds them.
// Alias names may hold periods, but neither a leading underscore nor a double quote.
#pragma once

#include "common/tables/table_obj.h"
#include "platform/mfc/cstring.h"

class CAlias final : public CTableObj {
 public:
  static constexpr unsigned short kRecordVersion = 1;

  CAlias();
  CAlias(const WCHAR* name, const WCHAR* mappedTo);

  int Load(CXmlFile* xml, void* element, const WCHAR* prefix) override;
  int Load(CFile* file, bool settingsOnly) override;
  int Save(CXmlFile* xml, void* element, const WCHAR* prefix) override;
  int Save(CFile* file, bool settingsOnly) override;

  const CString& GetMappedTo() const { return m_mappedTo; }
  // Marks the record modified only when the text differs (case-sensitively).
  void SetMappedTo(const WCHAR* path);
  DWORD GetScanRate() const { return m_scanRate; }
  // 0 stays 0, 1 to 9 become 10, anything else is rounded down to a multiple of 10.
  void SetScanRate(DWORD milliseconds);
  // Whether the project resolves the mapped path to a container of tags.
  bool IsMappedToValid() const;
  // Whether the alias is the one the project keeps for its object: its name is the mapped
  // path with every period replaced by an underscore (without regard to case).
  bool IsInternal();

 private:
  // The rounding SetScanRate applies; loads apply it too.
  static DWORD RoundScanRate(DWORD milliseconds);

  CString m_mappedTo;
  DWORD m_scanRate = 0;
};

// An object path as an alias name: every period replaced by an underscore.
CString AliasNameOfPath(const CString& path);
