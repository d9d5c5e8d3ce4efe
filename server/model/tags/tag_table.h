// The table that holds tags: the tags of a device and of every tag group, the property tags
// of a tag, a device's address hints and the working tables of imports. Adding a tag gives
// it a unique name and has the driver check its address; ValidateTags checks them all
// again. The table also reads legacy ".kdp" tag lists and exports and imports CSV files.
#pragma once

#include "common/tables/table.h"
#include "platform/mfc/cstring.h"

class CStdioFile;
class CTag;
class CWnd;

namespace nx::bytes {
class ByteReader;
}

class CTagTable : public CTable {
 public:
  // An untracked table (a tag's property table) never becomes modified.
  explicit CTagTable(bool tracked = true);
  ~CTagTable() override;

  // A new tag that tracks modification.
  CTableObj* CreateRecord() override;
  // A copy of the tag at the index; null outside the table.
  CTableObj* CopyRecord(int index) const override;

  // The records (copied), the edit index and the edit mode.
  CTagTable& operator=(const CTagTable& source);

  // Adds a tag under a name unique in the table, after the driver of the owning device has
  // checked its address (a refused address only clears the tag's valid flag). Without a tag
  // the tag property sheet makes one. With `notify` the main window is told. 1 added; 0 not,
  // and a given tag is then destroyed.
  int AddTag(CTag* tag, bool notify, CWnd* parent = nullptr, CString* name = nullptr);
  // Runs the tag property sheet on the tag at the index (-1: a new tag); whether the table
  // is modified afterwards.
  int EditTag(int index, CWnd* parent, CString* name);
  int EditTag(CTag* tag, CWnd* parent);
  int GetEditIndex() const { return m_editIndex; }
  void SetEditIndex(int index) { m_editIndex = index; }
  bool IsInEditMode() const { return m_editMode; }

  // Asks the driver again about every tag's address and data type and sets each tag's valid
  // flag; refusals are logged.
  void ValidateTags();

  // A legacy ".kdp" tag list: a count (with the record version in a leading word whose top
  // bit is set), then the tags. 0 at the first tag that fails; the tags before it stay.
  int LoadKDP(nx::bytes::ByteReader& archive);

  // Writes the header line (only for an empty prefix) and one line per tag; with a prefix
  // each name is written as prefix.name.
  void ExportCSV(CStdioFile* file, const WCHAR* prefix);
  // Reads the tags of a CSV file into the table, in file order at its start. A fault in the
  // file is shown in a message box and abandons the import by throwing the int -1; the tags
  // read before it stay.
  void ImportCSV(CStdioFile* file);

 private:
  int m_editIndex = 0;
  bool m_editMode = false;
};
