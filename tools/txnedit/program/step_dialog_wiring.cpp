/*
 * Ties the step dialogs to one open document. The services for help, format editing and the global
 * profile are installed first, then a handler is registered for each step kind in the range that
 * has a dialog. Two of the services hold the document by reference, so it must outlive them;
 * unwiring replaces the handlers and the services with empty ones.
 */
#include "tools/txnedit/program/step_dialog_wiring.h"

#include "platform/ui/message_box.h"
#include "tools/txnedit/dialogs/objects/format_properties.h"
#include "tools/txnedit/dialogs/steps/edit_step.h"
#include "tools/txnedit/dialogs/steps/step_dialog_services.h"
#include "tools/txnedit/editor/editor_document.h"
#include "tools/txnedit/editor/editor_help.h"
#include "tools/txnedit/editor/step_dialog_registry.h"
#include "tools/txnedit/model/model_types.h"

namespace nx::txnedit {

void WireStepDialogs(CGADocument& document) {
  steps::InstallStepDialogServices({
      .showHelp = [](UINT context) { ShowEditorHelp(context); },
      .editFormat =
          [&document](txn::CTxnDataFormat& format, CWnd* parent) {
            return OpenFormatProperties(format, document.GetDeviceProfile().GetFormatTable(), parent) == IDOK;
          },
      .globalProfile = [&document] { return &document.Globals().Profile(); },
  });
  for (unsigned kind = txn::kFirstStepKind; kind <= txn::kLastStepKind; ++kind) {
    if (!steps::HasStepDialog(kind)) continue;
    // The handler captures nothing and gets all it needs from the request; a changed step becomes
    // IDOK, an unchanged one IDCANCEL.
    RegisterStepDialog(kind, [](const StepDialogRequest& request) -> INT_PTR {
      const bool changed = steps::RunStepDialog(request.kind, request.step, request.transaction.GetCommands(),
                                                request.index, request.parent);
      return changed ? IDOK : IDCANCEL;
    });
  }
}

void UnwireStepDialogs() {
  // Clears the whole range without asking which kinds had a dialog.
  for (unsigned kind = txn::kFirstStepKind; kind <= txn::kLastStepKind; ++kind) RegisterStepDialog(kind, {});
  steps::InstallStepDialogServices({});
}

}  // namespace nx::txnedit
