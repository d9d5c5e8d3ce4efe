// The tag dialogs as the application opens them for the object model and its plug-in hosts:
// the tag property sheet on a tag table and the tag browse dialog on the project.
#pragma once

#include "platform/mfc/cstring.h"

class CProject;
class CTagTable;
class CWnd;
namespace nx::project::editing {
class CProjectEditor;
}

namespace nx::ui::tags {

// Runs the tag property sheet modally on the table, its edit index choosing the tag (-1: a
// new one). Given a parent window the sheet edits that one tag; without, it moves through the
// table. `name`, when given, receives the current tag's name on OK. `editor` keeps the undo
// steps of its applies.
void RunTagPropertySheet(CTagTable* table, CWnd* parent, CString* name, nx::project::editing::CProjectEditor& editor);

// Runs the tag browse dialog; true with the dotted path of the chosen tag or advanced tag.
bool BrowseTag(CProject& project, CWnd* parent, CString& path);

}  // namespace nx::ui::tags
