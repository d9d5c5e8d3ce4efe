// The settings of a device of the ODBC client driver: its access method and what that
// method reads, a field table on the kit's settings schema with each method's record a part
// of its own, kept in binary projects only. Every accessor takes the property's lock; a change marks it modified. A
// load into a device in use reads the record through and keeps the settings (a stored
// procedure's clear-inputs and reinitialize flags excepted). Destroying the property tells
// its owner's end to the callback given (the driver removes the device's access object).
#pragma once

#include <cstdint>
#include <vector>

#include "drivers/dbsim/odbc_common/addresses.h"
#include "drivers/kit/settings/schema_prop.h"
#include "platform/mfc/cstring.h"

namespace nx::odbc_common {

inline constexpr int kDefaultQueryInterval = 250;

struct OdbcDeviceSettings {
  std::int32_t accessMethod = kFixedTable;
  CString table;
  CString columns;
  CString query;
  CString triggerColumn;
  CString procedure;
  std::int32_t maxRecords = 0;
  bool writeAccess = false;
  std::int32_t queryInterval = kDefaultQueryInterval;
  bool clearInputs = false;
  bool reinitialize = true;
};

class COdbcDeviceProp final : public kit::SchemaProp<OdbcDeviceSettings> {
 public:
  static constexpr WORD kVersion = 4;
  static constexpr int kDefaultQueryInterval = nx::odbc_common::kDefaultQueryInterval;

  using OwnerGone = void (*)(CTableObj* owner);

  explicit COdbcDeviceProp(CTableObj* owner, OwnerGone ownerGone = nullptr);
  ~COdbcDeviceProp() override;

  int GetAccessMethod();
  CString GetTable();
  CString GetColumns();
  CString GetQuery();
  CString GetTriggerColumn();
  CString GetProcedure();
  int GetMaxRecords();
  bool GetWriteAccess();
  int GetQueryInterval();
  bool GetClearInputs();
  bool GetReinitialize();
  void SetAccessMethod(int method);
  void SetTable(const CString& value);
  void SetColumns(const CString& value);
  void SetQuery(const CString& value);
  void SetTriggerColumn(const CString& value);
  void SetProcedure(const CString& value);
  void SetMaxRecords(int value);
  void SetWriteAccess(bool value);
  void SetQueryInterval(int milliseconds);
  void SetClearInputs(bool value);
  void SetReinitialize(bool value);

  // The column list is kept as names each followed by a TAB.
  void GetFixedTableOptions(int* maxRecords, std::vector<CString>* columns, bool* writeAccess);
  void SetFixedTableOptions(const int* maxRecords, const std::vector<CString>* columns, bool writeAccess);

  bool IsGenerationPending();
  void SetGenerationPending(bool pending);

  // The settings and the pending generation of another property of this kind.
  void Copy(const CCustomProp& other) override;

 private:
  void AppendSummaryPart(CString& text, const OdbcDeviceSettings& settings) override;
  template <typename T>
  T Get(T OdbcDeviceSettings::*field);

  OwnerGone m_ownerGone;
  bool m_generationPending = false;  // under the object's lock
};

}  // namespace nx::odbc_common
