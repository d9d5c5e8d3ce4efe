// The table of the computed tags of one computed tag group. Tags are made by kind, so the
// table's own create operation makes nothing, except for the record that a load is reading.
//
// Persistence of one record: binary, the 32-bit kind and then the tag's form; XML, an
// "AdvancedTag" element holding one element named by the kind. Loading refuses a kind this
// server cannot make, and (XML) a name the table already holds.
#pragma once

#include "common/tables/table.h"

class CAdvancedTag;

class CAdvancedTagTable final : public CTable {
 public:
  CAdvancedTagTable();

  CTableObj* CreateRecord() override;
  int LoadRecord(CXmlFile* xml, void* element, const WCHAR* prefix, int& index) override;
  int LoadRecord(CFile* file, int index) override;
  int SaveRecord(CXmlFile* xml, void* element, const WCHAR* prefix, int index) override;
  int SaveRecord(CFile* file, int index) override;
  CTableObj* CopyRecord(int index) const override;

  // Adds a prepared tag under a name made unique in the table, selects it and, with
  // `notify`, tells the main window. The table owns the tag in every case: one that cannot
  // be added is deleted (false).
  bool AddTag(CAdvancedTag* tag, bool notify);

  // The tag the property sheet edits; -1 while it makes a new one.
  int GetEditIndex() const { return m_editIndex; }
  void SetEditIndex(int index) { m_editIndex = index; }

 private:
  // The kind that CreateRecord makes while a record is being loaded; -1 otherwise.
  int m_loadingKind = -1;
  int m_editIndex = 0;
};
