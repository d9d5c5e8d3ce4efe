/*
 * Holds the fixed data of the editor's menu, toolbar and status bar prompts, and builds the menu
 * bar from it. The prompt table and the toolbar bitmap are handed to their registries during
 * static initialization, so both are there before the frame makes its bars. The frame calls
 * BuildEditorMenu once per window and reads the two command lists through spans. The parts are
 * tied together by command id alone: a new command needs its id in the menu, in kMenuCommands and,
 * for a status bar text, in kPrompts.
 */
#include "tools/txnedit/program/main_menu.h"

#include <array>

#include "platform/resources/string_table.h"
#include "platform/ui/bitmap_table.h"
#include "platform/ui/frame/bar_messages.h"
#include "tools/txnedit/editor/frame_commands.h"
#include "tools/txnedit/program/toolbar_pictures.h"

namespace nx::txnedit {
namespace {

using namespace commands;
using nx::ui::AppendPopupMenu;
using nx::ui::MakePopupMenu;

// Thirteen buttons and four separators make the 17 entries. Separators use up no picture, so the
// buttons take the bitmap's images in the order they stand here: kNewTagDatabase has image 0,
// kUpdateServer image 2, kCut image 9 and kDelete image 12. Adding, removing or moving a button
// therefore means changing the bitmap in the same way, or the buttons after it show the wrong
// picture.
constexpr std::array<UINT, 17> kToolBarButtons{kNewTagDatabase, kNewGlobalData,
                                               ID_SEPARATOR,    kUpdateServer,
                                               ID_SEPARATOR,    kInitializeBuffers,
                                               ID_SEPARATOR,    kNewFunctionBlock,
                                               kNewTagGroup,    kNewTagBlock,
                                               kNewTag,         kProperties,
                                               ID_SEPARATOR,    kCut,
                                               kCopy,           kPaste,
                                               kDelete};

// Every command of the menu bar, the accelerators' pane commands with them.
constexpr UINT kMenuCommands[] = {kNewTagDatabase,
                                  kNewGlobalData,
                                  kUpdateServer,
                                  kExit,
                                  kNewTagGroup,
                                  kNewTagBlock,
                                  kNewTag,
                                  kNewFunctionBlock,
                                  kInitializeBuffers,
                                  32807,
                                  32844,
                                  32808,
                                  32809,
                                  32810,
                                  32811,
                                  32837,
                                  32833,
                                  32834,
                                  32832,
                                  32841,
                                  32812,
                                  32872,
                                  32870,
                                  32831,
                                  32814,
                                  32846,
                                  32816,
                                  32819,
                                  32843,
                                  32817,
                                  32840,
                                  32868,
                                  32869,
                                  32822,
                                  32836,
                                  32871,
                                  32824,
                                  32825,
                                  32826,
                                  32829,
                                  32827,
                                  32830,
                                  32838,
                                  32839,
                                  32842,
                                  32845,
                                  32848,
                                  kEditFormatTable,
                                  kRefreshValidation,
                                  kCut,
                                  kCopy,
                                  kPaste,
                                  kDelete,
                                  kProperties,
                                  AFX_IDW_TOOLBAR,
                                  AFX_IDW_STATUS_BAR,
                                  kVerbose,
                                  kHelpContents,
                                  kHelpSearch,
                                  kAbout,
                                  kNextPane,
                                  kPreviousPane};

// The key of a prompt is the command id. By the MFC convention the text before the line break goes
// to the status bar and the text after it becomes the toolbar tip: 32812 shows "Create a new
// Transmit command." below and "Transmit" as its tip. The first two entries have no second part,
// as they are the title and the idle text, not commands.
constexpr nx::resources::StringEntry kPrompts[] = {
    {57344, u"User Configurable Driver"},
    {57345, u"Ready"},
    {32771, u"Delete selected item.\nDelete"},
    {32772, u"View/edit the properties of the selected object.\nProperties"},
    {32796, u"Send current tag database to server.\nUpdate Server"},
    {32799, u"Create a new global database.\nNew global database"},
    {32801, u"Displays the table of contents for the online documentation.\nContents"},
    {32802, u"Seaches the online documentation.\nSearch"},
    {32804, u"Create a new tag group.\nNew Tag Group"},
    {32805, u"Create a new tag block.\nNew Tag Block"},
    {32806, u"Create a new tag.\nNew Tag"},
    {32807, u"Create a new Write Device ID command.\nWrite Device ID"},
    {32808, u"Create a new Write Character command.\nWrite Character"},
    {32809, u"Create a new Write String command.\nWrite String"},
    {32810, u"Create a new Write Data command.\nWrite Data"},
    {32811, u"Create a new Write Check Sum command.\nWrite Check Sum"},
    {32812, u"Create a new Transmit command.\nTransmit"},
    {32814, u"Create a new Update Tag command.\nUpdate Tag"},
    {32816, u"Create a new Test Device ID command.\nTest Device ID"},
    {32817, u"Create a new Test Check Sum command.\nTest Check Sum"},
    {32819, u"Create a new Test Character command.\nTest Character"},
    {32820, u"Turn on/off transaction validation error messages\nVerbose"},
    {32822, u"Clear receive buffer.\nClear RX Buffer"},
    {32824, u"Deactivate tag.\nDeactivate Tag"},
    {32825, u"End transaction processing.\nEnd"},
    {32826, u"Resume processing at labled step.\nGo To"},
    {32827, u"Label a step.\nLabel"},
    {32829, u"Invalidate Tag.\nInvalidate Tag"},
    {32830, u"Post message to event log.\nLog Event"},
    {32831, u"Create a new Read Response command.\nRead Response"},
    {32832, u"Create a new Pause command.\nPause"},
    {32833, u"Create an new Copy Buffer command.\nCopy buffer"},
    {32834, u"Create a new Modify Byte command.\nModify byte"},
    {32835, u"Edit Dynamic ASCII Format Table.\nEdit Dynamic ASCII Format Table"},
    {32836, u"Clear transmit buffer.\nClear TX Buffer"},
    {32837, u"Create an new Close Port command.\nClose Port"},
    {32838, u"Seek next instance of a character in a buffer.\nSeek Character"},
    {32839, u"Move a buffer pointer.\nMove Buffer Pointer"},
    {32840, u"Create a new Test String command.\nTest String"},
    {32841, u"Create a new Ctrl Serial Line command.\nControl Serial Line"},
    {32842, u"Create a new Set Event Counter command.\nSet Event Counter"},
    {32843, u"Create a new Test Bit Within Byte command.\nTest Bit within Byte"},
    {32844, u"Create a new Write Event Counter command.\nWrite Event Counter"},
    {32845, u"Create a new Handle Escape Characters command.\nHandle Escape Characters"},
    {32846, u"Create a new Add Comment command.\nAdd Comment."},
    {32847, u"Create a new Function Block.\nNew Function Block"},
    {32848, u"Insert Function Block\nInsert Function Block"},
    {32864, u"Initialize scratch and global buffers.\nInitialize buffers"},
    {32865, u"Validate.\nValidate"},
    {32868, u"Create a new Test Frame Length command.\nTest Frame Length"},
    {32869, u"Create a new Compare Buffer command.\nCompare Buffer"},
    {32870, u"Create new Cache Write Value command.\nCache Write Value"},
    {32871, u"Clear rolling buffer.\nClear Rolling Buffer"},
    {32872, u"Create a new Transmit Byte command.\nTransmit Byte"},
    {57600, u"Create a new tag database for device.\nNew tag database"},
    {57634, u"Copy the selection and put it on the Clipboard\nCopy"},
    {57635, u"Cut the selection and put it on the Clipboard\nCut"},
    {57637, u"Insert Clipboard contents\nPaste"},
    {57664, u"Display program information, version number and copyright\nAbout"},
    {57665, u"Quit the application; prompts to save documents\nExit"},
    {59392, u"Show or hide the toolbar\nToggle ToolBar"},
    {59393, u"Show or hide the status bar\nToggle StatusBar"},
};
// The registrar's constructor takes the table in, so nothing else in the code has to name this
// object. The table itself has static storage and stays valid for the whole run.
const nx::resources::StringTableRegistrar kPromptTable{kPrompts};

// Thirteen button images of 16 by 16 pixels.
const nx::ui::BitmapDeclaration kBitmaps[] = {{kToolBarBitmap, {13 * 16, 16}, ToolBarPictures()}};
// Must stay below kBitmaps. That table is filled by a call to ToolBarPictures, and objects of one
// source file are initialized in the order of their definitions, so a registrar placed above it
// could be given a table not yet filled. The image strip is 13 * 16 = 208 pixels wide and must
// grow by 16 for each new button.
const nx::ui::BitmapTableRegistrar kBitmapTable{kBitmaps};

}  // namespace

// Returns a menu bar that belongs to the caller until a window takes it; CMainFrame::CreateFrame
// frees it when the window cannot be made. The entry lists use three forms: an id with a text is a
// command, 0 with a null text is a separator, and 0 with a text and a menu handle opens a submenu.
HMENU BuildEditorMenu() {
  HMENU bar = CreateMenu();
  // What follows the tab in a text is only displayed at the right edge. The key itself works
  // through the accelerator table that the frame loads from Accelerators(), so a changed shortcut
  // has to be changed in both places. The ampersand marks the letter that picks the entry while
  // the menu is open.
  AppendPopupMenu(bar, u"&File",
                  {{kNewTagDatabase, u"&New Tag Database\tCtrl+N"},
                   {kNewGlobalData, u"New &Global Data\tCtrl+G"},
                   {0, nullptr},
                   {kUpdateServer, u"&Update Server\tCtrl+U"},
                   {0, nullptr},
                   {kExit, u"E&xit"}});
  // The four command menus are built before the Edit menu because its list needs their finished
  // handles. Their ids are repeated as plain numbers in kMenuCommands, in the same order as here.
  // The frame registers its enabling rule only for ids in that list, so an entry added here alone
  // would not be covered by it.
  HMENU write = MakePopupMenu({{32807, u"Write Device &ID..."},
                               {32844, u"Write &Event Counter..."},
                               {32808, u"Write &Character..."},
                               {32809, u"Write &String..."},
                               {32810, u"Write &Data..."},
                               {32811, u"Write C&heck Sum..."},
                               {0, nullptr},
                               {32837, u"C&lose Port"},
                               {32833, u"Copy &Buffer..."},
                               {32834, u"&Modify Byte..."},
                               {32832, u"&Pause..."},
                               {32841, u"C&ontrol Serial Line..."},
                               {32812, u"&Transmit"},
                               {32872, u"Transmit B&yte"},
                               {32870, u"Cache Write &Value"}});
  // Three dots at the end of a text follow the Windows convention that the command asks for more
  // in a dialog before it acts. Entries without them, such as Transmit in the list above, announce
  // no such question.
  HMENU read = MakePopupMenu({{32831, u"&Read Response..."},
                              {0, nullptr},
                              {32814, u"&Update Tag..."},
                              {0, nullptr},
                              {32846, u"&Add Comment..."}});
  // The entries are grouped by what they do and not by id: 32816 is followed by 32819, 32843 and
  // then 32817. An entry's position can therefore not be worked out from its id, and code that
  // looks for an entry should go by command.
  HMENU conditional = MakePopupMenu({{32816, u"Test Device &ID..."},
                                     {32819, u"Test &Character..."},
                                     {32843, u"Test &Bit Within Byte..."},
                                     {32817, u"Test C&heck Sum..."},
                                     {32840, u"Test &String..."},
                                     {32868, u"Test Frame &Length..."},
                                     {32869, u"C&ompare Buffer..."}});
  // These ids also run out of order, with 32829 standing before 32827. The numbers have to stay as
  // they are when entries are moved, because kPrompts and kMenuCommands find their command by
  // them.
  HMENU processing = MakePopupMenu({{32822, u"Clear &RX Buffer"},
                                    {32836, u"Clear &TX Buffer"},
                                    {32871, u"Clear R&olling Buffer"},
                                    {32824, u"&Deactivate Tag"},
                                    {32825, u"&End"},
                                    {32826, u"&GoTo Label..."},
                                    {32829, u"&Invalidate Tag"},
                                    {32827, u"&Label..."},
                                    {32830, u"Log E&vent..."},
                                    {32838, u"&Seek Character..."},
                                    {32839, u"&Move Buffer Pointer..."},
                                    {32842, u"S&et Event Counter..."},
                                    {32845, u"&Handle Escape Characters..."},
                                    {32848, u"&Insert Function Block..."}});
  // Hanging the four menus in here passes them to the bar: Windows destroys submenus together with
  // the menu that holds them, so they must not be freed separately. Their entries carry id 0,
  // which is not in kMenuCommands, so no enabling rule applies to the submenu titles, only to the
  // commands inside. Delete and Properties appear once for both panes; the frame picks the pane
  // when the command arrives.
  AppendPopupMenu(bar, u"&Edit",
                  {{kNewTagGroup, u"New Tag &Group..."},
                   {kNewTagBlock, u"New Tag &Block..."},
                   {kNewTag, u"New &Tag..."},
                   {kNewFunctionBlock, u"New &Function Block..."},
                   {0, nullptr},
                   {kInitializeBuffers, u"Initialize &Scratch and Global Buffers..."},
                   {0, nullptr},
                   {0, u"New &Write Command", write},
                   {0, u"New &Read Command", read},
                   {0, u"New Co&nditional Command", conditional},
                   {0, u"New Proce&ssing Command", processing},
                   {0, nullptr},
                   {kEditFormatTable, u"&Edit Dynamic ASCII Format Table..."},
                   {0, nullptr},
                   {kRefreshValidation, u"Refresh &Validation"},
                   {0, nullptr},
                   {kCut, u"C&ut\tCtrl+X"},
                   {kCopy, u"&Copy\tCtrl+C"},
                   {kPaste, u"&Paste\tCtrl+V"},
                   {kDelete, u"&Delete\tDel"},
                   {0, nullptr},
                   {kProperties, u"Pr&operties..."}});
  // The entries are made without check marks. The frame's update handler sets them from the
  // visibility of each bar, so they also follow a layout restored at startup.
  AppendPopupMenu(bar, u"&View", {{AFX_IDW_TOOLBAR, u"&Toolbar"}, {AFX_IDW_STATUS_BAR, u"&Status bar"}});
  // The check mark likewise comes from the frame, which reads the verbose flag of the step list;
  // no second copy of the setting is kept in the menu.
  AppendPopupMenu(bar, u"&Tools", {{kVerbose, u"&Verbose Transaction Validation"}});
  AppendPopupMenu(bar, u"&Help",
                  {{kHelpContents, u"&Contents\tF1"},
                   {kHelpSearch, u"&Search"},
                   {0, nullptr},
                   {kAbout, u"&About User Configurable Driver"}});
  return bar;
}

// The separators are included, so the span has 17 elements for 13 buttons, and its size is the
// count that SetButtons expects. It points at a constant array and never dangles.
std::span<const UINT> ToolBarButtons() { return kToolBarButtons; }

// The frame walks this list in its constructor and registers one update handler per entry. It also
// holds kNextPane and kPreviousPane, which have no entry in the menu bar, so the enabling rule
// reaches them as well.
std::span<const UINT> MenuCommands() { return kMenuCommands; }

}  // namespace nx::txnedit
