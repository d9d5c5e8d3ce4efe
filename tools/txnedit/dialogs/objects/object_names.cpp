/*
 * Restricts what can be typed into a name field and decides on OK whether the finished name may be
 * used, showing the reason when it may not.
 */
#include "tools/txnedit/dialogs/objects/object_names.h"

#include "platform/ui/message_box.h"
#include "tools/txnedit/dialogs/objects/object_dialog_strings.h"

namespace nx::txnedit {
namespace {

bool IsLetterOrDigit(WCHAR ch) {
  return (ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z') || (ch >= u'0' && ch <= u'9');
}

}  // namespace

bool CNameEdit::IsValidChar(WCHAR ch) const { return IsLetterOrDigit(ch) || ch == u'_'; }

// The empty test must come first, since name[0] is read next. Finding self in the table is no
// clash, so an object can keep its own name; in siblings, any match refuses it.
UINT CheckObjectName(const CString& name, CTable& table, CTableObj* self, UINT takenText, CTable* siblings) {
  if (name.IsEmpty()) return strings::kEnterName;
  if (!IsLetterOrDigit(name[0])) return strings::kNameStart;
  CTableObj* holder = table.Find(name);
  if (holder != nullptr && holder != self) return takenText;
  if (siblings != nullptr && siblings->Find(name) != nullptr) return strings::kGroupBlockSameName;
  return 0;
}

bool AcceptName(const CString& name, CTable& table, CTableObj* self, UINT takenText, CTable* siblings) {
  const UINT refusal = CheckObjectName(name, table, self, takenText, siblings);
  if (refusal != 0) AfxMessageBox(refusal, MB_OK | MB_ICONEXCLAMATION);
  return refusal == 0;
}

}  // namespace nx::txnedit
