#include "server/model/dialogs/dialog_services.h"

#include <atomic>

namespace nx::model {
namespace {

class NeutralDialogServices final : public DialogServices {
 public:
  void BeginUndoEdit() override {}
  void RecordUndoObject(CTableObj*) override {}
  void CommitUndo() override {}
  void WinHelp(DWORD, UINT) override {}
};

NeutralDialogServices g_neutral;
std::atomic<DialogServices*> g_installed{nullptr};

}  // namespace

DialogServices* InstallDialogServices(DialogServices* services) { return g_installed.exchange(services); }

DialogServices& Dialogs() {
  DialogServices* services = g_installed.load();
  return services != nullptr ? *services : g_neutral;
}

}  // namespace nx::model
