/*
 * Builds popup entries from the texts of the main window's menu, so a pane keeps no wording of its
 * own.
 */
#include "server/ui/main_window/context_menu.h"

#include "platform/ui/menu.h"

namespace nx::ui::main_window {
namespace {

// Counts the terminating zero, so at most 127 characters are taken.
constexpr int kTextMax = 128;

}  // namespace

void AppendCommands(CMenu& popup, HMENU mainMenu, std::initializer_list<UINT> commands) {
  for (UINT command : commands) {
    if (command == 0) {
      popup.AppendMenu(MF_SEPARATOR);
      continue;
    }
    WCHAR text[kTextMax] = {};
    GetMenuStringW(mainMenu, command, text, kTextMax, MF_BYCOMMAND);
    popup.AppendMenu(MF_STRING, command, text);
  }
}

}  // namespace nx::ui::main_window
