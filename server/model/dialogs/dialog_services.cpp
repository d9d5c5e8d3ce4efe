/*
 * Keeps the installed services in one slot that falls back to an object doing nothing, so callers
 * of Dialogs get a reference and need no null test.
 */
#include "server/model/dialogs/dialog_services.h"

namespace nx::model {
namespace {

class NeutralDialogServices final : public DialogServices {
 public:
  void BeginUndoEdit() override {}
  void RecordUndoObject(CTableObj*) override {}
  void CommitUndo() override {}
  void WinHelp(DWORD, UINT) override {}
};

// Defined before the slot that refers to it, hence constructed earlier and destroyed later.
NeutralDialogServices g_neutral;
host::ServiceSlot<DialogServices> g_slot{"the dialog services", g_neutral};

}  // namespace

DialogServices* InstallDialogServices(DialogServices* services) { return g_slot.Install(services); }

DialogServices& Dialogs() { return g_slot.Get(); }

}  // namespace nx::model
