// Where the editor's dialogs send their help requests: to the help of the application, which
// installs itself while it runs; without one a request does nothing.
#pragma once

#include <functional>

#include "platform/ui/dialog.h"

namespace nx::txnedit {

using HelpHandler = std::function<void(ULONG_PTR data, UINT command)>;

// Replaces the handler (an empty one: none).
void SetEditorHelp(HelpHandler handler);
// The topic of the context (command HELP_CONTEXT).
void ShowEditorHelp(UINT context);

// A dialog of the editor: its Help button (IDHELP) opens the topic of its help context.
class CEditorDialog : public CDialog {
 public:
  CEditorDialog(UINT templateId, UINT helpContext, CWnd* parent);
  UINT HelpContext() const { return m_helpContext; }

 private:
  UINT m_helpContext;
};

}  // namespace nx::txnedit
