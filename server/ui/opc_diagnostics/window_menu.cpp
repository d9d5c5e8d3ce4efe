/*
 * Builds the menu bar and the accelerator table of the window from command numbers, and finds the
 * caption of a command. One table pairs each menu command with its text, and both the popups and
 * outside callers read it through CommandText. The popups are filled first and then hung into the
 * bar, while the accelerators use the same command numbers without the captions.
 */
#include "server/ui/opc_diagnostics/window_menu.h"

#include <initializer_list>

#include "platform/ui/window_messages.h"
#include "server/ui/opc_diagnostics/window_ids.h"
#include "server/ui/opc_diagnostics/window_text.h"

namespace nx::opcdiagui {
namespace {

struct CommandCaption {
  UINT command;
  UINT text;
};

constexpr CommandCaption kCaptions[] = {
    {kOpenCommand, kOpenText},
    {kSaveAsCommand, kSaveAsText},
    {kCloseCommand, kCloseText},
    {kStartCaptureCommand, kStartCaptureText},
    {kStopCaptureCommand, kStopCaptureText},
    {kClearCommand, kClearText},
    {kFindCommand, kFindText},
    {kFindNextCommand, kFindNextText},
    {kFilterCommand, kFilterText},
    {kOptionsCommand, kOptionsText},
    {kAutoScrollCommand, kAutoScrollText},
    {kShowToolBarCommand, kToolBarText},
    {kHelpCommand, kHelpText},
};

// A popup of commands; 0 makes a separator.
HMENU Popup(std::initializer_list<UINT> commands) {
  HMENU popup = CreatePopupMenu();
  for (const UINT command : commands) {
    if (command == 0) {
      AppendMenuW(popup, MF_SEPARATOR, 0, nullptr);
    } else {
      // The temporary string lives until the end of this statement, so the pointer stays valid for
      // the whole call. A command without a row in kCaptions would get an empty caption here.
      AppendMenuW(popup, MF_STRING, command, CommandText(command).c_str());
    }
  }
  return popup;
}

void AppendPopup(HMENU bar, UINT caption, HMENU popup) {
  // With MF_POPUP the third argument is a menu handle instead of a command number. The bar then
  // owns the popup, and destroying the bar destroys it too.
  AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), WindowText(caption).c_str());
}

}  // namespace

HMENU CreateWindowMenu() {
  HMENU bar = CreateMenu();
  AppendPopup(bar, kFileMenuText, Popup({kOpenCommand, kSaveAsCommand, 0, kCloseCommand}));
  AppendPopup(bar, kCaptureMenuText,
              Popup({kStartCaptureCommand, kStopCaptureCommand, kClearCommand, 0, kFindCommand, kFindNextCommand, 0,
                     kFilterCommand, kOptionsCommand}));
  AppendPopup(bar, kViewMenuText, Popup({kShowToolBarCommand, kAutoScrollCommand}));
  AppendPopup(bar, kHelpMenuText, Popup({kHelpCommand}));
  return bar;
}

HACCEL CreateWindowAccelerators() {
  // Function key codes are consecutive, so F3 is 112 + 2 = 114.
  constexpr WORD kF3 = static_cast<WORD>(VK_F1 + 2);
  // With FVIRTKEY a letter key is named by its capital: 'o' is 111, the code of the keypad's
  // divide key.
  const ACCEL keys[] = {
      {FVIRTKEY | FCONTROL, 'O', static_cast<WORD>(kOpenCommand)},
      {FVIRTKEY | FCONTROL, 'S', static_cast<WORD>(kSaveAsCommand)},
      {FVIRTKEY | FCONTROL, 'F', static_cast<WORD>(kFindCommand)},
      {FVIRTKEY, kF3, static_cast<WORD>(kFindNextCommand)},
      {FVIRTKEY, static_cast<WORD>(VK_F1), static_cast<WORD>(kHelpCommand)},
  };
  return CreateAcceleratorTableW(keys, static_cast<int>(std::size(keys)));
}

std::u16string CommandText(UINT command) {
  for (const CommandCaption& caption : kCaptions) {
    if (caption.command == command) return WindowText(caption.text);
  }
  return {};
}

}  // namespace nx::opcdiagui
