// What the configuration dialogs of the object model need of the open project and the
// application shell: the project's undo list and the server's help. The application installs
// its object here; until it does (and in tests that install none) a neutral stand-in keeps
// no undo records and shows no help.
#pragma once

#include "platform/win/types.h"
#include "server/model/driver_host/service_slot.h"

class CTableObj;

namespace nx::model {

class DialogServices {
 public:
  virtual ~DialogServices() = default;
  // Opens an undo record of the property-change kind.
  virtual void BeginUndoEdit() = 0;
  // Records the object's present state into the open undo record.
  virtual void RecordUndoObject(CTableObj* object) = 0;
  // Pushes the open undo record onto the project's undo list.
  virtual void CommitUndo() = 0;
  // Opens a topic of the server's help file (command 1: by context ID).
  virtual void WinHelp(DWORD data, UINT command) = 0;
};

// Installs the services (null: the neutral stand-in) and returns the previous ones.
DialogServices* InstallDialogServices(DialogServices* services);
DialogServices& Dialogs();

// Installs for the lifetime of the object.
using ScopedDialogServices = host::ScopedInstall<DialogServices*, InstallDialogServices>;

}  // namespace nx::model
