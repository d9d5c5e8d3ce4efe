// A tag group as drivers see it: a record that holds tags and nested groups. Its virtual
// operations are CTableObj's, in CTableObj's order; drivers call only those. The server
// implements the overrides.
#pragma once

#include "common/tables/table_obj.h"

class CTagGroup : public CTableObj {
 public:
  ~CTagGroup() override;
  int Load(CXmlFile* xml, void* element, const WCHAR* prefix) override;
  int Load(CFile* file, bool settingsOnly) override;
  int Save(CXmlFile* xml, void* element, const WCHAR* prefix) override;
  int Save(CFile* file, bool settingsOnly) override;
};
