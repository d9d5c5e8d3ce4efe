// The dialogs' slot (nx::model::DialogServices) answered by the project's editor: their undo
// records go into the project's history of edits. Help stays the application's: it hands
// in what opens a topic of the server's help.
#pragma once

#include <functional>

#include "server/model/dialogs/dialog_services.h"

namespace nx::project::editing {

class CProjectEditor;

class CUndoDialogServices final : public model::DialogServices {
 public:
  using HelpFunction = std::function<void(DWORD data, UINT command)>;

  CUndoDialogServices(CProjectEditor& editor, HelpFunction help);

  void BeginUndoEdit() override;
  void RecordUndoObject(CTableObj* object) override;
  void CommitUndo() override;
  void WinHelp(DWORD data, UINT command) override;

 private:
  CProjectEditor& m_editor;
  HelpFunction m_help;
};

}  // namespace nx::project::editing
