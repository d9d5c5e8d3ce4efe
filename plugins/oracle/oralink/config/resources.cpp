/*
 * Declares the configuration window's strings, version record, bitmaps and dialog templates as
 * constant tables and hands each to a registrar at namespace scope, so that they are registered
 * during the module's static initialization. Menus and accelerators are not tables but are built
 * anew on each call and handed to the caller. The ids from resources.h tie the parts together: the
 * same command id names a menu item, its prompt and, for some, its shortcut key. ResourceText
 * reads a string back from this module's table, and ResourceInstance gives the module handle
 * through the plug-in's instance.
 */
#include "plugins/oracle/oralink/config/resources.h"

#include <array>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <span>
#include <utility>

#include "platform/resources/string_table.h"
#include "platform/resources/version.h"
#include "platform/ui/bitmap_table.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/menu.h"
#include "platform/ui/message_box.h"
#include "plugins/oracle/oralink/config/pictures.h"
#include "plugins/oracle/oralink/oracle_plugin.h"

namespace nx::oralink::config {
namespace {

// In a command's text the part before the line break is the status prompt and the part after it
// the tooltip. The nine commands with a toolbar picture have both; the help, about and toolbar
// commands have the prompt alone.
constexpr nx::resources::StringEntry kStrings[] = {
    {kTextTitle, u"Oracle Brivant"},
    {kTextMocBranch, u"Oracle MOC Connections"},
    {kTextMesBranch, u"Oracle MES Connections"},
    {kTextReferenceColumn, u"Tag Reference"},
    {kCmdNewMocConnection, u"New Oracle MOC connection.\nNew Oracle MOC Connection"},
    {kCmdNewMesConnection, u"New Oracle MES connection.\nNew Oracle MES Connection"},
    {kCmdNewMocItem, u"New Oracle MOC item.\nNew Oracle MOC Item"},
    {kCmdDelete, u"Delete the selection.\nDelete"},
    {kCmdProperties, u"View/edit the properties of the selected object.\nProperties"},
    {kCmdHelpContents, u"Display the help contents page."},
    {kCmdHelpSearch, u"Search the help file for information."},
    {kCmdAbout, u"Display plugin version and copyright information."},
    {kCmdNewMesItem, u"New Oracle MES item.\nNew Oracle MES Item"},
    {kCmdCut, u"Cut the selection to the clipboard.\nCut"},
    {kCmdCopy, u"Copy the selection to the clipboard.\nCopy"},
    {kCmdPaste, u"Insert Clipboard contents.\nPaste"},
    {kCmdToolBar, u"Show/hide the toolbar."},
};
// Besides registering the strings, this object has its address passed by ResourceText to the
// lookup, so it has to stay an object of this module.
const nx::resources::StringTableRegistrar kStringTable{kStrings};

#ifdef NDEBUG
// Goes into the version record, so that a debug build can be told from a release build by its file
// flags.
constexpr DWORD kBuildFlags = 0;
#else
constexpr DWORD kBuildFlags = nx::resources::VS_FF_DEBUG;
#endif

constexpr nx::resources::ModuleVersionRecord kVersion{
    .fileVersion = {1, 0, 0, 0},
    .productVersion = {1, 0, 0, 0},
    .fileFlags = kBuildFlags,
    .companyName = u"Valdora",
    .productName = u"Oracle Brivant",
    .fileDescription = u"Oracle Connector Plug-In",
    .internalName = u"oralink",
    .fileVersionText = u"1.0.0.0",
};
const nx::resources::ModuleVersionRegistrar kVersionRegistrar{kVersion};

// The toolbar's images in the order of its buttons, the tree's by image index (branch, MOC
// connection, MES connection), the list's by image index (MOC item, MES item).
constexpr nx::ui::PictureRows kToolBarPictures[] = {kNewMesConnectionPicture,
                                                    kNewMesItemPicture,
                                                    kNewMocConnectionPicture,
                                                    kNewMocItemPicture,
                                                    kPropertiesPicture,
                                                    kCutPicture,
                                                    kCopyPicture,
                                                    kPastePicture,
                                                    kDeletePicture};
// The position in the array is the image index, so a new picture belongs at the end; one put in
// earlier would shift the images after it.
constexpr nx::ui::PictureRows kTreePictures[] = {kBranchPicture, kMocConnectionPicture, kMesConnectionPicture};
constexpr nx::ui::PictureRows kItemPictures[] = {kMocItemPicture, kMesItemPicture};
constexpr nx::ui::PictureRows kIconPictures[] = {kIconPicture};

// The size of a bitmap that holds the images side by side: the width grows with the count and the
// height stays. Nine toolbar images of 18 by 16 give 162 by 16, and a picture added to an array
// widens its bitmap by itself.
constexpr SIZE Strip(SIZE image, std::span<const nx::ui::PictureRows> pictures) {
  // Without the cast the product would be unsigned, and narrowing it to LONG inside the braces
  // would not compile.
  return {image.cx * static_cast<LONG>(pictures.size()), image.cy};
}

// Three sizes follow from their arrays, but the icon's is written out and must match the rows of
// its picture.
constexpr nx::ui::BitmapDeclaration kBitmaps[] = {
    {kTreeImages, Strip(kTreeImageSize, kTreePictures), kTreePictures},
    {kItemImages, Strip(kItemImageSize, kItemPictures), kItemPictures},
    {kMainResource, Strip(kToolBarImageSize, kToolBarPictures), kToolBarPictures},
    {kIcon, {32, 32}, kIconPictures},
};
const nx::ui::BitmapTableRegistrar kBitmapTable{kBitmaps};

constexpr DWORD kTab = WS_TABSTOP;
constexpr DWORD kEditStyle = ES_AUTOHSCROLL | WS_BORDER | kTab;
// CBS_DROPDOWNLIST lets the user pick an entry but not type one.
constexpr DWORD kListStyle = CBS_DROPDOWNLIST | WS_VSCROLL | kTab;

// Puts two control lists into one at compile time, with the total in the result's type. The order
// is kept, and it matters: it sets the tab order, and the mnemonic of a label moves the focus to
// the control that follows it.
template <std::size_t N, std::size_t M>
constexpr std::array<nx::ui::ControlTemplate, N + M> Join(const std::array<nx::ui::ControlTemplate, N>& first,
                                                          const std::array<nx::ui::ControlTemplate, M>& second) {
  // The braces give each element a value before the loops assign it, which constant evaluation
  // needed before C++20.
  std::array<nx::ui::ControlTemplate, N + M> joined{};
  for (std::size_t i = 0; i < N; ++i) joined[i] = first[i];
  for (std::size_t i = 0; i < M; ++i) joined[N + i] = second[i];
  return joined;
}

// The OK, Cancel and Help row at the top edge `y`.
constexpr std::array<nx::ui::ControlTemplate, 3> Buttons(LONG y) {
  // Rectangles are left, top, right, bottom, so each button is 75 wide and 24 high. OK is the
  // default button, which Enter presses.
  return {{{WC_BUTTON, IDOK, u"OK", BS_DEFPUSHBUTTON | kTab, {170, y, 245, y + 24}},
           {WC_BUTTON, IDCANCEL, u"Cancel", kTab, {255, y, 330, y + 24}},
           {WC_BUTTON, kHelpButton, u"&Help", kTab, {340, y, 415, y + 24}}}};
}

// What both connection dialogs hold: the name, the enabled box and the database settings.
constexpr std::array<nx::ui::ControlTemplate, 10> kConnectionControls{{
    {WC_STATIC, 0xFFFF, u"Connection &Name:", 0, {10, 14, 140, 30}},
    {WC_EDIT, kNameControl, u"", kEditStyle, {145, 10, 420, 32}},
    {WC_BUTTON, kEnabledControl, u"&Enabled", BS_AUTOCHECKBOX | kTab, {145, 38, 300, 56}},
    {WC_BUTTON, 0xFFFF, u"Database Connection Settings", BS_GROUPBOX, {10, 62, 420, 220}},
    {WC_STATIC, 0xFFFF, u"&Username:", 0, {20, 86, 140, 102}},
    {WC_EDIT, kUserNameControl, u"", kEditStyle, {145, 82, 410, 104}},
    {WC_STATIC, 0xFFFF, u"&Password:", 0, {20, 114, 140, 130}},
    {WC_EDIT, kPasswordControl, u"", kEditStyle | ES_PASSWORD, {145, 110, 410, 132}},
    {WC_STATIC, 0xFFFF, u"&Connection String:", 0, {20, 142, 140, 158}},
    {WC_EDIT, kConnectStringControl, u"", ES_MULTILINE | WS_BORDER | WS_VSCROLL | kTab, {145, 138, 410, 210}},
}};

// Joined last, the button row comes last in the tab order. A combo box's rectangle includes its
// dropped list, which is why the time zone's runs to 400, over the control below and past the
// dialog's height of 354. Controls with the id 0xFFFF are labels and frames that share the id, so
// they cannot be looked up by it.
constexpr auto kMocConnectionControls =
    Join(Join(kConnectionControls, std::array<nx::ui::ControlTemplate, 5>{{
                                       {WC_BUTTON, 0xFFFF, u"MOC Settings", BS_GROUPBOX, {10, 226, 420, 310}},
                                       {WC_STATIC, 0xFFFF, u"&Time Zone:", 0, {20, 250, 140, 266}},
                                       {WC_COMBOBOX, kTimeZoneControl, u"", kListStyle, {145, 246, 410, 400}},
                                       {WC_STATIC, 0xFFFF, u"&Data Updates:", 0, {20, 280, 140, 296}},
                                       {WC_COMBOBOX, kDataUpdatesControl, u"", kListStyle, {145, 276, 410, 360}},
                                   }}),
         Buttons(320));

// The group holds one row where the MOC dialog has two, so it ends at 280 and not 310, and the
// buttons move up by the same 30.
constexpr auto kMesConnectionControls =
    Join(Join(kConnectionControls, std::array<nx::ui::ControlTemplate, 3>{{
                                       {WC_BUTTON, 0xFFFF, u"MES Settings", BS_GROUPBOX, {10, 226, 420, 280}},
                                       {WC_STATIC, 0xFFFF, u"&Application User ID:", 0, {20, 250, 140, 266}},
                                       {WC_EDIT, kApplicationUserControl, u"", kEditStyle, {145, 246, 410, 268}},
                                   }}),
         Buttons(290));

// What both item dialogs hold: the tag reference and its browse button.
constexpr std::array<nx::ui::ControlTemplate, 4> kItemControls{{
    {WC_BUTTON, 0xFFFF, u"General Settings", BS_GROUPBOX, {10, 8, 420, 62}},
    {WC_STATIC, 0xFFFF, u"&Tag Reference:", 0, {20, 32, 120, 48}},
    {WC_EDIT, kReferenceControl, u"", kEditStyle, {125, 28, 370, 50}},
    {WC_BUTTON, kBrowseControl, u"...", kTab, {376, 28, 410, 50}},
}};

constexpr auto kMocItemControls = Join(kItemControls, Buttons(72));

// The rate is an edit box for the number and a list for its unit. As in the connection dialogs,
// the list's rectangle, down to 200, allows for the dropped part.
constexpr auto kMesItemControls =
    Join(Join(kItemControls, std::array<nx::ui::ControlTemplate, 4>{{
                                 {WC_BUTTON, 0xFFFF, u"MES Settings", BS_GROUPBOX, {10, 70, 420, 124}},
                                 {WC_STATIC, 0xFFFF, u"&Expire Rate:", 0, {20, 94, 120, 110}},
                                 {WC_EDIT, kExpireRateControl, u"", kEditStyle, {125, 90, 240, 112}},
                                 {WC_COMBOBOX, kExpireUnitControl, u"", kListStyle, {250, 90, 410, 200}},
                             }}),
         Buttons(134));

constexpr nx::ui::ControlTemplate kAboutControls[] = {
    {WC_STATIC, kAboutIconControl, u"", SS_ICON, {10, 10, 42, 42}},
    {WC_STATIC, 0xFFFF, u"Oracle Brivant", 0, {52, 10, 330, 26}},
    {WC_STATIC, kAboutVersionControl, u"", 0, {52, 32, 330, 48}},
    {WC_BUTTON, IDOK, u"&OK", BS_DEFPUSHBUTTON | kTab, {260, 60, 330, 82}},
};

// Each height is the bottom of the button row plus a margin of 10: the MOC connection's buttons
// start at 320 and are 24 high, which gives 354. Moving a row of buttons therefore means changing
// the height here too.
constexpr nx::ui::DialogTemplate kTemplates[] = {
    {kMocConnectionDialog, u"Oracle MOC Connection", {430, 354}, kMocConnectionControls},
    {kMesConnectionDialog, u"Oracle MES Connection", {430, 324}, kMesConnectionControls},
    {kMocItemDialog, u"Oracle MOC Item", {430, 106}, kMocItemControls},
    {kMesItemDialog, u"Oracle MES Item", {430, 168}, kMesItemControls},
    {kAboutDialog, u"About Oracle Brivant", {340, 92}, kAboutControls},
};
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

// An id of 0 makes a separator and its text is ignored, hence the {0, nullptr} entries. The
// returned menu belongs to no other menu until AddPopup attaches it.
HMENU Popup(std::initializer_list<std::pair<UINT, const char16_t*>> items) {
  HMENU popup = ::CreatePopupMenu();
  for (const auto& [id, text] : items) ::AppendMenuW(popup, id == 0 ? MF_SEPARATOR : MF_STRING, id, text);
  return popup;
}

// With MF_POPUP the id parameter carries the submenu's handle. Once attached, the submenu is
// destroyed along with its parent and must not be destroyed separately.
void AddPopup(HMENU menu, HMENU popup, const char16_t* text) {
  ::AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), text);
}

}  // namespace

// An id that the table does not hold gives an empty string, not an error.
CString ResourceText(UINT id) {
  const auto text = nx::resources::LoadStringOfModuleAt(&kStringTable, id);
  return text ? CString(text->c_str()) : CString();
}

// The caller owns the returned menu. The MES and MOC submenus use the same item texts, and the
// command ids alone tell the kinds apart.
HMENU BuildMainMenu() {
  HMENU menu = ::CreateMenu();
  AddPopup(menu, Popup({{kCmdExit, u"E&xit"}}), u"&File");
  // Built by hand because it starts with two submenus, which Popup cannot make.
  HMENU edit = ::CreatePopupMenu();
  AddPopup(edit, Popup({{kCmdNewMesConnection, u"New &Connection"}, {kCmdNewMesItem, u"New &Item"}}), u"Oracle ME&S");
  AddPopup(edit, Popup({{kCmdNewMocConnection, u"New &Connection"}, {kCmdNewMocItem, u"New &Item"}}), u"Oracle &MOC");
  // Spelling out the first entry's type lets the loop deduce the type of the whole list, since the
  // bare braces after it have none. The text after the tab is only shown; the keys themselves work
  // through BuildAccelerators, so the two must agree.
  for (const auto& [id, text] : {std::pair<UINT, const char16_t*>{0, nullptr},
                                 {kCmdCut, u"C&ut\tCtrl+X"},
                                 {kCmdCopy, u"&Copy\tCtrl+C"},
                                 {kCmdPaste, u"&Paste\tCtrl+V"},
                                 {kCmdDelete, u"&Delete\tDel"},
                                 {0, nullptr},
                                 {kCmdProperties, u"Pr&operties..."}}) {
    ::AppendMenuW(edit, id == 0 ? MF_SEPARATOR : MF_STRING, id, text);
  }
  AddPopup(menu, edit, u"&Edit");
  AddPopup(menu, Popup({{kCmdToolBar, u"&Toolbar"}}), u"&View");
  AddPopup(
      menu,
      Popup({{kCmdHelpContents, u"&Contents"}, {kCmdHelpSearch, u"&Search"}, {0, nullptr}, {kCmdAbout, u"&About..."}}),
      u"&Help");
  return menu;
}

// With FVIRTKEY the letters are virtual-key codes, which equal the capitals; a lower-case letter
// would mean another key. Command ids are cut to 16 bits here, so these must fit in a WORD.
HACCEL BuildAccelerators() {
  const ACCEL entries[] = {
      {FVIRTKEY | FCONTROL, 'X', static_cast<WORD>(kCmdCut)},
      {FVIRTKEY | FCONTROL, 'C', static_cast<WORD>(kCmdCopy)},
      {FVIRTKEY | FCONTROL, 'V', static_cast<WORD>(kCmdPaste)},
      {FVIRTKEY, VK_DELETE, static_cast<WORD>(kCmdDelete)},
  };
  return CreateAcceleratorTableW(entries, static_cast<int>(std::size(entries)));
}

// Null while there is no plug-in instance, so a caller has to allow for that.
HINSTANCE ResourceInstance() {
  COraclePlugin* plugin = COraclePlugin::Instance();
  return plugin != nullptr ? plugin->Module() : nullptr;
}

}  // namespace nx::oralink::config
