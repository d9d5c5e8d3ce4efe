/*
 * Routes help requests from dialogs through one replaceable handler shared by the whole editor.
 */
#include "tools/txnedit/editor/editor_help.h"

#include "platform/ui/help.h"
#include "platform/ui/window_messages.h"

namespace nx::txnedit {
namespace {

// Set and used on the UI thread only.
HelpHandler& Handler() {
  static HelpHandler handler;
  return handler;
}

}  // namespace

void SetEditorHelp(HelpHandler handler) { Handler() = std::move(handler); }

void ShowEditorHelp(UINT context) {
  // Calling an empty std::function would throw, so the handler is tested first.
  if (Handler()) Handler()(context, HELP_CONTEXT);
}

CEditorDialog::CEditorDialog(UINT templateId, UINT helpContext, CWnd* parent)
    : CDialog(templateId, parent), m_helpContext(helpContext) {
  HandleCommand(IDHELP, [this] { ShowEditorHelp(m_helpContext); });
}

}  // namespace nx::txnedit
