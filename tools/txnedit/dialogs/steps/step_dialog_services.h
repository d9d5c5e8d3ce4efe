// What the step dialogs need of the editor around them, installed by the editor's program
// (and by tests): the help display, the property dialogs of the ASCII Integer and ASCII Hex
// Integer formats that the format selector opens, and the global profile whose function
// blocks the Function Block dialog lists. A service left empty does nothing.
#pragma once

#include <functional>

#include "platform/win/types.h"
#include "tools/txnedit/model/data_format.h"
#include "tools/txnedit/model/global_profile.h"

class CWnd;

namespace nx::txnedit::steps {

struct StepDialogServices {
  // Shows the help topic of a dialog's help context number.
  std::function<void(UINT helpContext)> showHelp;
  // Opens the property dialog of the format's code (20 or 51) on it; true on OK.
  std::function<bool(txn::CTxnDataFormat& format, CWnd* parent)> editFormat;
  std::function<txn::CTxnGlobalProfile*()> globalProfile;
};

// Installs the services for every later dialog and returns those it replaces.
StepDialogServices InstallStepDialogServices(StepDialogServices services);
const StepDialogServices& StepServices();

}  // namespace nx::txnedit::steps
