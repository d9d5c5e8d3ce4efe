#include "server/ui/main_window/main_menu.h"

#include <initializer_list>
#include <iterator>

#include "platform/mfc/cstring.h"
#include "platform/ui/menu.h"
#include "platform/ui/window_messages.h"
#include "server/model/driver_host/server_strings.h"
#include "server/ui/main_window/main_window_ids.h"

namespace nx::ui::main_window {
namespace {

using Item = nx::ui::MenuEntry;

HMENU MakePopup(std::initializer_list<Item> items) { return MakePopupMenu(items); }

void AppendPopup(HMENU bar, const WCHAR* title, std::initializer_list<Item> items) {
  AppendPopupMenu(bar, title, items);
}

void RemoveAt(HMENU menu, std::initializer_list<UINT> positions) {
  for (UINT position : positions) DeleteMenu(menu, position, MF_BYPOSITION);
}

}  // namespace

HMENU BuildMainMenu() {
  HMENU bar = CreateMenu();
  AppendPopup(bar, u"&File",
              {{kCommandFileNew, u"&New\tCtrl+N"},
               {kCommandFileOpen, u"&Open...\tCtrl+O"},
               {kCommandFileSave, u"&Save\tCtrl+S"},
               {40001, u"Save &As..."},
               {0, nullptr},
               {40059, u"Create &Shortcut..."},
               {0, nullptr},
               {kCommandEnd, u"E&xit"},
               {kCommandShutDown, u"Shut &Down Server"}});
  // The new advanced tag commands, in the order of the advanced tag view's menu.
  HMENU advanced = MakePopup({{40083, u"New &Average Tag..."},
                              {40077, u"New &Complex Tag..."},
                              {40078, u"New &Derived Tag..."},
                              {40082, u"New Ma&ximum Tag..."},
                              {40081, u"New M&inimum Tag..."},
                              {40080, u"New C&umulative Tag..."}});
  AppendPopup(bar, u"&Edit",
              {{kCommandUndo, u"&Undo\tCtrl+Z"},
               {0, nullptr},
               {kCommandCut, u"Cu&t\tCtrl+X"},
               {kCommandCopy, u"&Copy\tCtrl+C"},
               {kCommandPaste, u"&Paste\tCtrl+V"},
               {kCommandDelete, u"&Delete\tDel"},
               {0, nullptr},
               {kCommandNewChannel, u"New &Channel..."},
               {kCommandNewDevice, u"New De&vice..."},
               {kCommandNewTagGroup, u"New Tag &Group..."},
               {kCommandNewTag, u"New T&ag..."},
               {0, u"New Adva&nced Tag", advanced},
               {0, nullptr},
               {kCommandImportCsv, u"&Import CSV..."},
               {kCommandExportCsv, u"E&xport CSV..."},
               {kCommandCopyItemIds, u"Copy &Item IDs"},
               {0, nullptr},
               {kCommandProperties, u"P&roperties...\tAlt+Enter"}});
  AppendPopup(bar, u"&View",
              {{59392, u"&Toolbar"},
               {59393, u"&Status Bar"},
               {0, nullptr},
               {40055, u"&Auto Scroll Events"},
               {kCommandDiagnostics, u"Channel &Diagnostics"},
               {40064, u"&OPC Diagnostics"}});
  AppendPopup(bar, u"&Users", {{40041, u"Log &In..."}, {40044, u"Log &Out"}, {40043, u"User &Manager..."}});
  AppendPopup(bar, u"&Tools",
              {{40036, u"&Aliases..."},
               {40039, u"&Settings..."},
               {40040, u"Stop &Runtime"},
               {0, nullptr},
               {40076, u"&Data Logger..."},
               {40058, u"OPC &Test Client"},
               {40079, u"&Oracle Connector..."},
               {40072, u"Data &Exchange Client"},
               {40061, u"&DCOM Configuration"}});
  AppendPopup(bar, u"&Help",
              {{kCommandHelpContents, u"&Help Contents"},
               {kCommandHelpFinder, u"Help &Topics"},
               {0, nullptr},
               {40025, u"&Drivers..."},
               {40026, u"Technical &Support..."},
               {0, nullptr},
               {40005, u"&About..."}});
  return bar;
}

HACCEL CreateMainAccelerators() {
  const ACCEL keys[] = {
      {FVIRTKEY | FCONTROL, 'N', static_cast<WORD>(kCommandFileNew)},
      {FVIRTKEY | FCONTROL, 'O', static_cast<WORD>(kCommandFileOpen)},
      {FVIRTKEY | FCONTROL, 'S', static_cast<WORD>(kCommandFileSave)},
      {FVIRTKEY | FCONTROL, 'Z', static_cast<WORD>(kCommandUndo)},
      {FVIRTKEY | FCONTROL, 'X', static_cast<WORD>(kCommandCut)},
      {FVIRTKEY | FCONTROL, 'C', static_cast<WORD>(kCommandCopy)},
      {FVIRTKEY | FCONTROL, 'V', static_cast<WORD>(kCommandPaste)},
      {FVIRTKEY, static_cast<WORD>(VK_DELETE), static_cast<WORD>(kCommandDelete)},
      {FVIRTKEY | FALT, static_cast<WORD>(VK_RETURN), static_cast<WORD>(kCommandProperties)},
      {FVIRTKEY, static_cast<WORD>(VK_F6), static_cast<WORD>(kCommandNextPane)},
  };
  return CreateAcceleratorTableW(keys, static_cast<int>(std::size(keys)));
}

void AdjustMainMenu(HMENU menu, int editionCode, bool interactiveStart) {
  if (interactiveStart) DeleteMenu(GetSubMenu(menu, 0), kCommandShutDown, MF_BYCOMMAND);
  if (editionCode == kEditionSingleHelp) {
    HMENU help = GetSubMenu(menu, 5);
    ModifyMenuW(help, kCommandHelpContents, MF_BYCOMMAND | MF_STRING, kCommandHelpContents,
                nx::model::host::ServerText(kTextSingleHelp));
    DeleteMenu(help, kCommandHelpFinder, MF_BYCOMMAND);
  }
  if (editionCode == kEditionTrayOnly) {
    RemoveAt(menu, {5, 3, 1});
    HMENU file = GetSubMenu(menu, 0);
    for (int position = GetMenuItemCount(file) - 1; position >= 0; --position) {
      if (GetMenuItemID(file, position) != kCommandEnd) DeleteMenu(file, static_cast<UINT>(position), MF_BYPOSITION);
    }
    RemoveAt(GetSubMenu(menu, 2), {6, 4, 0});
  }
}

}  // namespace nx::ui::main_window
