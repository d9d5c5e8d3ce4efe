// CShortcutManager: creates or refreshes a shell shortcut to the server program: a desktop
// entry in the user's applications folder ($XDG_DATA_HOME/applications, by default
// ~/.local/share/applications). An entry of that folder that already starts the program
// (its Exec program contains the program's file name, string 20003) is rewritten rather than
// a second one added. Lives for one command.
#pragma once

#include <stdexcept>
#include <string>

#include "platform/win/types.h"

namespace nx::shell {

// The applications folder cannot be found (neither XDG_DATA_HOME nor HOME is set).
class ShortcutFolderError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class CShortcutManager {
 public:
  // Finds the folder and an existing shortcut to the program in it; throws
  // ShortcutFolderError when there is no folder.
  CShortcutManager();

  // Writes the shortcut (the existing one, else "<folder>/<link name>.desktop"): it starts
  // `target` with `argument` as its one argument (none when empty) in `workingFolder`.
  // False when the link name is no plain file name or the file cannot be written.
  bool CreateShortcut(const WCHAR* linkName, const WCHAR* target, const WCHAR* argument, const WCHAR* workingFolder,
                      const WCHAR* description);

  // The folder, ending with '/'.
  const std::u16string& GetFolder() const { return m_folder; }
  // The path of the existing shortcut to the program; empty when there is none.
  const std::u16string& GetExistingShortcut() const { return m_existing; }

 private:
  void FindExistingShortcut();

  std::u16string m_folder;
  std::u16string m_existing;
};

}  // namespace nx::shell
