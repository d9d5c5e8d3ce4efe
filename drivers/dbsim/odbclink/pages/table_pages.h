// The pages of table devices (fixed and dynamic table): in the wizard the table, then the
// generation options (for a fixed table also the columns and the number of records); on
// the property sheet all of them on one page.
#pragma once

#include <vector>

#include "drivers/dbsim/odbclink/pages/column_choice.h"
#include "drivers/dbsim/odbclink/pages/device_page.h"
#include "drivers/dbsim/odbclink/pages/device_page_ids.h"

namespace nx::odbclink::pages {

class CTablePage final : public COdbcDevicePage {
 public:
  explicit CTablePage(CDriverPageEntry* entry);

  BOOL OnSetActive() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void ReloadSettings() override;
  void StoreSettings() override;
  bool CanGoForward() override { return !m_table.IsEmpty(); }
  LRESULT NextPage() const override { return kGenerationWizard; }
  LRESULT PreviousPage() const override { return kMethodWizard; }

 private:
  CString m_table;
};

class CGenerationPage final : public COdbcDevicePage {
 public:
  explicit CGenerationPage(CDriverPageEntry* entry);

  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void ReloadSettings() override;
  void StoreSettings() override;
  void OnGoingBack() override;
  LRESULT NextPage() const override;
  LRESULT PreviousPage() const override;

 private:
  ColumnChoice m_columns;
  CString m_listedTable;
  bool m_writeAccess = false;
};

class CTableSettingsPage final : public COdbcDevicePage {
 public:
  explicit CTableSettingsPage(CDriverPageEntry* entry);

  BOOL OnInitDialog() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void ReloadSettings() override;
  void StoreSettings() override;
  void ApplyControlRules() override;

 private:
  bool IsFixedTable() const { return Method() == nx::odbc_common::kFixedTable; }
  bool IsStoredColumn(const CString& column) const;
  void OnTableChosen();

  ColumnChoice m_columns;
  CString m_tabTitle;
  CString m_table;
  std::vector<CString> m_storedColumns;
  int m_maxRecords = 0;
  bool m_writeAccess = false;
  bool m_hasTables = false;
};

}  // namespace nx::odbclink::pages
