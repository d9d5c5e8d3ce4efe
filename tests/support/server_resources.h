// The server's resource file "nexres.dll" of this build, for tests of code that reads the
// server's texts: loaded once from the program folder (the test programs sit in the build's
// "tests" folder beside it, "bin") and kept until the process ends. Null when it is not built.
#pragma once

#include <string>

#include "platform/mfc/cstring.h"
#include "platform/paths/paths.h"
#include "platform/resources/library.h"
#include "platform/resources/string_table.h"

namespace nx::test {

inline HMODULE ServerResources() {
  // The program's own folder, whatever program folder a test has set.
  static const HMODULE module =
      LoadLibrary(nx::paths::Join(nx::paths::Folder(nx::paths::ProgramPath()), u"../bin/nexres.dll").c_str());
  return module;
}

// The text of the resource file formatted with the arguments, as the server shows or logs it.
template <typename... Args>
std::u16string ServerMessage(UINT id, Args... args) {
  CString text;
  text.Format(nx::resources::LoadStringOrPlaceholder(ServerResources(), id).c_str(), args...);
  return std::u16string(static_cast<const WCHAR*>(text));
}

}  // namespace nx::test
