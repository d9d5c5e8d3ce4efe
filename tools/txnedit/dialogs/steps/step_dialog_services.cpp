#include "tools/txnedit/dialogs/steps/step_dialog_services.h"

#include <utility>

namespace nx::txnedit::steps {
namespace {

// Used by the user-interface thread alone, as the dialogs are.
StepDialogServices& Installed() {
  static StepDialogServices services;
  return services;
}

}  // namespace

StepDialogServices InstallStepDialogServices(StepDialogServices services) {
  return std::exchange(Installed(), std::move(services));
}

const StepDialogServices& StepServices() { return Installed(); }

}  // namespace nx::txnedit::steps
