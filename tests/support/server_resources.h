// The server's resource file "nexres.dll" of this build, for tests of code that reads the
// server's texts: loaded once from the program folder (the test programs sit in the build's
// "tests" folder beside it, "bin") and kept until the process ends. Null when it is not built.
#pragma once

#include <string>

#include "platform/paths/paths.h"
#include "platform/resources/library.h"

namespace nx::test {

inline HMODULE ServerResources() {
  // The program's own folder, whatever program folder a test has set.
  static const HMODULE module =
      LoadLibrary(nx::paths::Join(nx::paths::Folder(nx::paths::ProgramPath()), u"../bin/nexres.dll").c_str());
  return module;
}

}  // namespace nx::test
