// The names of groups, blocks, tags and function blocks as the dialogs take them: typed with
// letters, digits and "_" only, at most 31 characters, starting with a letter or digit and
// free in their table (without case).
#pragma once

#include "common/tables/table.h"
#include "platform/ui/filter_edit.h"

namespace nx::txnedit {

inline constexpr int kMaxNameChars = 31;

class CNameEdit : public CFilterEdit {
 protected:
  bool IsValidChar(WCHAR ch) const override;
};

// 0 when the name may stand for `self` (null: a new object) in `table`; else the text that
// says why not: `takenText` when another record of the table has it, 10006 when a record of
// `siblings` has it.
UINT CheckObjectName(const CString& name, CTable& table, CTableObj* self, UINT takenText, CTable* siblings = nullptr);

// Shows the text of a refused name and keeps the dialog open.
bool AcceptName(const CString& name, CTable& table, CTableObj* self, UINT takenText, CTable* siblings = nullptr);

}  // namespace nx::txnedit
