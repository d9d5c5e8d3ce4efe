/*
 * Splits at the first period only: "a.b.c" gives "a" and "b.c".
 */
#include "server/model/tags/item_path.h"

namespace nx::model {

ItemPathStep SplitItemPath(const WCHAR* path) {
  const CString text(path);
  const int dot = text.Find(u'.');
  if (dot < 0) return {text, CString(), false};
  return {text.Left(dot), text.Mid(dot + 1), true};
}

}  // namespace nx::model
