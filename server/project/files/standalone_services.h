// The server's services for a program that works on project files without the application
// object (the project converter, the benchmarks): the drivers of a program folder, events
// on the standard error stream, no user interface and no clients. Items resolve to nothing;
// the internal aliases of loaded objects go to the project's alias table.
#pragma once

#include <memory>
#include <string>

#include "platform/win/types.h"

class CDriverTable;
class CProject;

namespace nx::project::files {

class StandaloneServices {
 public:
  // Finds the drivers in `driversFolder` and installs the services for the object's lifetime;
  // the server's texts (the names of the internal tag groups among them) come from
  // `resources`, the server's resource file when loaded.
  StandaloneServices(CProject& project, const std::u16string& driversFolder, HMODULE resources = nullptr);
  // Empties the project first: its channels hold the drivers.
  ~StandaloneServices();
  StandaloneServices(const StandaloneServices&) = delete;
  StandaloneServices& operator=(const StandaloneServices&) = delete;

  CDriverTable& Drivers();

 private:
  struct Parts;
  std::unique_ptr<Parts> m_parts;
};

}  // namespace nx::project::files
