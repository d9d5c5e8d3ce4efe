// The settings of a device of the ODBC client driver: its access method and what that
// method reads. Every accessor takes the property's lock; a change marks it modified. A
// load into a device in use reads the record through and keeps the settings (a stored
// procedure's clear-inputs and reinitialize flags excepted). Destroying the property tells
// its owner's end to the callback given (the driver removes the device's access object).
#pragma once

#include <vector>

#include "common/contract/custom_prop.h"
#include "drivers/dbsim/odbc_common/addresses.h"
#include "platform/mfc/cstring.h"

namespace nx::odbc_common {

class COdbcDeviceProp final : public CCustomProp {
 public:
  static constexpr WORD kVersion = 4;
  static constexpr int kDefaultQueryInterval = 250;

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

  void Copy(const CCustomProp& other) override;
  void GetSettingsText(CString& text) override;
  using CCustomProp::Load;
  using CCustomProp::Save;
  int Load(CFile* file) override;
  int Save(CFile* file) override;

 private:
  struct Fields {
    int accessMethod = kFixedTable;
    CString table;
    CString columns;
    CString query;
    CString triggerColumn;
    CString procedure;
    int maxRecords = 0;
    bool writeAccess = false;
    int queryInterval = kDefaultQueryInterval;
    bool clearInputs = false;
    bool reinitialize = true;
  };
  template <typename T>
  T Get(T Fields::*field);
  template <typename T>
  void Set(T Fields::*field, const T& value);

  OwnerGone m_ownerGone;
  Fields m_fields;
  bool m_generationPending = false;
};

}  // namespace nx::odbc_common
