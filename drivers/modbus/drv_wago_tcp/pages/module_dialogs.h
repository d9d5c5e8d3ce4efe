// The dialogs that complete a module put into a slot: the generic module's channel counts and
// value types, the binary spacer's reserved inputs or outputs, and whether a serial interface
// module's data are Words or bytes. Each edits `module` and returns true on OK; Cancel leaves
// it as it was.
#pragma once

#include "drivers/modbus/drv_wago_tcp/catalogue.h"

class CWnd;

namespace nx::wago::pages {

bool EditGenericModule(CWnd* parent, ModuleRecord& module);
bool EditBinarySpacer(CWnd* parent, ModuleRecord& module);
bool EditSerialModule(CWnd* parent, ModuleRecord& module);

}  // namespace nx::wago::pages
