/*
 * Builds the menu bar as four popups, each from an inline table of command numbers and texts that
 * AppendPopup turns into entries in table order. Nothing here enables, checks or handles an entry:
 * the main window's update handler and command routing do that by the same numbers. A number with
 * no case in that handler's switch ends up greyed there unless the active pane answers for it
 * first.
 */
#include "tools/dxclient/app/main_menu.h"

#include <initializer_list>

#include "platform/ui/frame/bar_messages.h"
#include "tools/dxclient/app/client_ids.h"

namespace nx::dxclient {
namespace {

struct Item {
  UINT command;  // 0: a separator
  const WCHAR* text;
};

// Attaching the popup with MF_POPUP hands it to the bar, so destroying the bar destroys it too and
// no handle needs keeping.
void AppendPopup(HMENU bar, const WCHAR* title, std::initializer_list<Item> items) {
  HMENU popup = CreatePopupMenu();
  for (const Item& item : items) {
    if (item.command == 0) {
      AppendMenuW(popup, MF_SEPARATOR, 0, nullptr);
    } else {
      AppendMenuW(popup, MF_STRING, item.command, item.text);
    }
  }
  AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), title);
}

}  // namespace

HMENU BuildMainMenu() {
  // Must stay equal to kExit in main_wnd.cpp, which registers the handler for this number.
  constexpr UINT kExit = 57665;
  HMENU bar = CreateMenu();
  AppendPopup(bar, u"&File",
              {{kCmdAddMachine, u"&Add Remote Machine..."}, {kCmdRemove, u"&Remove"}, {0, nullptr}, {kExit, u"E&xit"}});
  AppendPopup(bar, u"&Server",
              {{40006, u"&Connect"},
               {40005, u"&Disconnect"},
               {40004, u"Re&fresh"},
               {0, nullptr},
               {40002, u"Add &Source Server..."},
               {40003, u"Add DX &Connection..."},
               {kCmdProperties, u"&Properties..."},
               {0, nullptr},
               {40011, u"Reset Con&figuration..."}});
  AppendPopup(bar, u"&View",
              {{kCmdConfigurationView, u"&Configuration View"},
               {kCmdMonitorView, u"&Monitor View"},
               {0, nullptr},
               {40021, u"Monitor &Update Interval..."},
               {0, nullptr},
               {AFX_IDW_TOOLBAR, u"&Toolbar"},
               {AFX_IDW_STATUS_BAR, u"&Status Bar"}});
  AppendPopup(bar, u"&Help",
              {{kCmdHelpContents, u"&Contents"},
               {kCmdHelpFinder, u"&Search"},
               {0, nullptr},
               {kCmdTechnicalSupport, u"&Technical Support..."},
               {kCmdAbout, u"&About Data Exchange Client..."}});
  return bar;
}

}  // namespace nx::dxclient
