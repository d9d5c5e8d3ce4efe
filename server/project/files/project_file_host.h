// What the project file operations ask of the application object that owns them: stopping
// and starting the modules that serve the project (the OPC server module and the DDE server
// thread, then the FastDDE/SuiteLink, NIO, DX, data logger, Oracle and OPC UA hosts), the
// main frame's views and title, the recent-file list and the edition.
#pragma once

#include "platform/win/types.h"

namespace nx::project::files {

class ProjectFileHost {
 public:
  virtual ~ProjectFileHost() = default;
  // Stops the serving modules in their order, each with the argument 0, keeping the OPC
  // server module's restart flag as it was.
  virtual void StopServingModules() = 0;
  // Starts them again in the same order, after the project's runtime.
  virtual void StartServingModules() = 0;
  // The main frame closes, reloads or repaints its views of the project.
  virtual void CloseProjectViews() = 0;
  virtual void ReloadProjectViews() = 0;
  virtual void RepaintMainWindow() = 0;
  // After a save that is not a copy: the main frame clears its modified mark and updates
  // its title.
  virtual void OnProjectSaved() = 0;
  virtual void AddToRecentFiles(const WCHAR* path) = 0;
  // What a replace closed (its path, or the untitled text): the project that a service start
  // opens next.
  virtual void SetServiceDefaultProject(const WCHAR* path) = 0;
  // The edition code the resource file reports.
  virtual int GetEditionCode() = 0;
};

}  // namespace nx::project::files
