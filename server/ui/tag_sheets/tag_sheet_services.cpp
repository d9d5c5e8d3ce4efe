/*
 * Each call builds its dialog on the stack and blocks in DoModal until the user closes it.
 */
#include "server/ui/tag_sheets/tag_sheet_services.h"

#include "platform/ui/message_box.h"
#include "server/ui/tag_sheets/tag_browse_dialog.h"
#include "server/ui/tag_sheets/tag_property_sheet.h"

namespace nx::ui::tags {

void RunTagPropertySheet(CTagTable* table, CWnd* parent, CString* name, nx::project::editing::CProjectEditor& editor) {
  CTagPropertySheet sheet(table, parent, name, parent != nullptr, editor);
  sheet.DoModal();
}

bool BrowseTag(CProject& project, CWnd* parent, CString& path) {
  CTagBrowseDlg dialog(project, parent);
  if (dialog.DoModal() != IDOK) return false;
  // Reached on IDOK only, so a cancelled browse leaves the caller's path as it was.
  path = dialog.GetPath();
  return true;
}

}  // namespace nx::ui::tags
