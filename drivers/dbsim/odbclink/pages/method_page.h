// The wizard's first device page: the access method, offered as the data source allows
// (tables always when it can be reached, stored procedures when it has them, queries
// always). Next goes on to the page of the method's table, query or procedure.
#pragma once

#include "drivers/dbsim/odbclink/pages/device_page.h"

namespace nx::odbclink::pages {

class CMethodPage final : public COdbcDevicePage {
 public:
  explicit CMethodPage(CDriverPageEntry* entry);

  BOOL OnInitDialog() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void ReloadSettings() override;
  void StoreSettings() override;
  LRESULT NextPage() const override;

 private:
  int m_method = nx::odbc_common::kFixedTable;
};

}  // namespace nx::odbclink::pages
