// What the external configuration interface asks of the application object that hands it
// out: the project's editor, the driver table, the settings dialog, saving a copy of the
// project, the Windows CE deployment probe, and lending the client's window to the server's
// dialogs.
#pragma once

#include <string>

#include "platform/win/types.h"

class CDriverTable;
class CWnd;

namespace nx::project::editing {
class CProjectEditor;
}

namespace nx::project::external {

class ExternalConfigHost {
 public:
  virtual ~ExternalConfigHost() = default;
  virtual editing::CProjectEditor& GetEditor() = 0;
  virtual CDriverTable& GetDriverTable() = 0;
  // The folder of the schema files ("*.xsd"), ending with a separator.
  virtual std::u16string GetSchemaFolder() = 0;
  // Writes a copy of the project to the path (the project keeps its own path and marks);
  // true when it was written.
  virtual bool SaveProjectCopy(const WCHAR* path, bool asCurrent, bool channelsOnly) = 0;
  // Runs the settings dialog of every settings category, modally.
  virtual void ShowSettings(CWnd* parent) = 0;
  // The CE deployment library's answer for the driver; FALSE without the library.
  virtual BOOL IsWindowsCeSupported(const WCHAR* driverName) = 0;
  // Around the dialogs shown for a client (user-interface thread): the client's window (may
  // be null) stands in as the application's main window, and the main frame is minimised
  // and disabled; the end restores both.
  virtual void BeginClientDialogs(CWnd* clientWindow) = 0;
  virtual void EndClientDialogs() = 0;
};

}  // namespace nx::project::external
