/*
 * Decides from a gathered context whether a command is left to its own handlers, disabled, enabled
 * or given a check mark. EvaluateCommand first applies the rules that cut across commands, in a
 * fixed order, and then a switch with the rules of single commands or small groups of them. The
 * helpers above it answer questions about the selected object and cope with there being none.
 * Nothing is stored between calls, so an answer is as current as the context passed in.
 */
#include "server/ui/main_window/command_table.h"

#include <algorithm>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "server/model/devices/device_table.h"
#include "server/model/driver_host/clipboard_formats.h"
#include "server/ui/main_window/main_window_ids.h"
#include "server/ui/main_window/object_owner.h"

namespace nx::ui::main_window {
namespace {

CommandState Enabled(bool on) { return {.ruled = true, .enabled = on}; }
CommandState Checked(bool on, bool checked) { return {.ruled = true, .enabled = on, .check = checked ? 1 : 0}; }
constexpr CommandState kUnruled{};

// The value -1 stands for no object, which PasteState tests with type < 0.
short TypeOf(CTableObj* object) { return object != nullptr ? object->GetType() : short{-1}; }

// An advanced group without an owner is the root of its tree; it can be neither copied nor opened
// for its properties.
bool IsAdvancedRoot(CTableObj* object) { return TypeOf(object) == kTypeAdvancedGroup && OwnerOf(object) == nullptr; }

bool IsDeviceOrGroup(CTableObj* object) {
  const short type = TypeOf(object);
  return type == kTypeDevice || type == kTypeTagGroup;
}

// Delete and cut: an object no client uses, not waiting for generated tags, not the root of
// the advanced tree.
bool MayRemove(const CommandContext& context, bool modify) {
  CTableObj* object = context.selected;
  if (!modify || object == nullptr || object->GetRefCount() != 0) return false;
  switch (object->GetType()) {
    case kTypeChannel:
      return !static_cast<CChannel*>(object)->GetAutoTagCreatePending();
    case kTypeDevice:
      return !static_cast<CDevice*>(object)->GetAutoTagCreatePending();
    case kTypeAdvancedGroup:
      return OwnerOf(object) != nullptr;
    default:
      return true;
  }
}

// What may be pasted depends on the pane and on where the selection stands: on a selected channel,
// for example, a copied channel or device can be pasted, but not a tag. In the two trees, a
// selection of a type not named here leaves the command to its own handlers.
CommandState PasteState(const CommandContext& context, bool modify) {
  if (!modify) return Enabled(false);
  auto offered = [&context](std::initializer_list<UINT> formats) {
    // Without a clipboard query no format counts as offered, which also keeps the empty function
    // from being called.
    return context.formatAvailable &&
           std::any_of(formats.begin(), formats.end(), [&context](UINT f) { return context.formatAvailable(f); });
  };
  const short type = TypeOf(context.selected);
  switch (context.pane) {
    case CommandPane::kDeviceTree:
      if (type < 0) return Enabled(offered({g_cfChannel}));
      if (type == kTypeChannel) return Enabled(offered({g_cfChannel, g_cfDevice}));
      if (type == kTypeDevice || type == kTypeTagGroup) return Enabled(offered({g_cfTag, g_cfTagGroup}));
      return kUnruled;
    case CommandPane::kAdvancedTree:
      if (type < 0) return Enabled(offered({g_cfAdvancedTagGroup}));
      if (type == kTypeAdvancedGroup) return Enabled(offered({g_cfAdvancedTag, g_cfAdvancedTagGroup}));
      return kUnruled;
    case CommandPane::kTagView:
      // The tag view goes by the tree's selection, not by the selected tag, so paste also works in
      // an empty list.
      if (!context.advancedTree) return Enabled(context.treeWithinDevice && offered({g_cfTag}));
      return Enabled(context.advancedGroupSelected && offered({g_cfAdvancedTag}));
    default:
      return Enabled(false);
  }
}

CommandState DiagnosticsState(const CommandContext& context) {
  // The selection plays no part in this edition: one started channel is enough.
  if (context.edition == kEditionTrayOnly) return Enabled(context.anyChannelStarted);
  if (TypeOf(context.selected) != kTypeChannel) return Enabled(false);
  auto* channel = static_cast<CChannel*>(context.selected);
  return Checked(channel->AreDiagnosticsEnabled() && channel->IsStarted(), channel->AreDiagnosticsActive());
}

}  // namespace

CommandState EvaluateCommand(UINT id, const CommandContext& context) {
  // The order of these tests matters: a command below 1027 is left alone even while the frame is
  // busy, and from there on busy outranks the rights and the selection.
  if (id < kFirstRuledCommand) return kUnruled;
  if (context.busy) return Enabled(false);
  const DWORD rights = context.rights;
  const bool modify = (rights & kRightModifyProject) != 0;
  // With clients connected, ending needs the right to stop them: two clients without that right
  // give false, no clients give true.
  const bool mayEnd = context.clients == 0 || (rights & kRightStopWithClients) != 0;
  const bool devices = !context.advancedTree;
  const bool events = context.eventRecords > 0;
  // Opening a recent file is held to the client rule too. Command 57620, for example, lies between
  // 57616 and 57631, so it goes to its own handler when mayEnd is true and is disabled otherwise.
  if (id >= kFirstRecentFile && id <= kLastRecentFile) return mayEnd ? kUnruled : Enabled(false);
  if (std::find(std::begin(kNewAdvancedTagCommands), std::end(kNewAdvancedTagCommands), id) !=
      std::end(kNewAdvancedTagCommands)) {
    return Enabled(context.advancedTree && modify && context.advancedGroupSelected);
  }
  switch (id) {
    case kCommandSaveAs:
    case kCommandFileSave:
      // A user without the right to modify can still save a project that has changed.
      return Enabled(context.projectModified || modify);
    case kCommandFileNew:
    case kCommandFileOpen:
    case kCommandEnd:
    case kCommandShutDown:
      return Enabled(!context.autoTagPending && mayEnd);
    case kCommandHelpContents:
    case kCommandHelpFinder:
    case kCommandAbout:
    case kCommandSupport:
    case kCommandDcomConfig:
    case kCommandHelp:
      return Enabled(true);
    case kCommandDelete:
    case kCommandCut:
      return Enabled(MayRemove(context, modify));
    case kCommandCopy:
      // Event rows are not configuration objects, so neither the selected object nor the right to
      // modify counts here.
      if (context.pane == CommandPane::kEventPane) return Enabled(context.selectedEventRows > 0);
      return Enabled(modify && context.selected != nullptr && !IsAdvancedRoot(context.selected));
    case kCommandPaste:
      return PasteState(context, modify);
    case kCommandUndo:
      return Enabled(modify && context.undoAvailable);
    case kCommandProperties:
      return Enabled(context.pane != CommandPane::kEventPane && modify && context.selected != nullptr &&
                     !IsAdvancedRoot(context.selected));
    case kCommandNewTag:
      return Enabled(devices && modify && context.treeWithinDevice);
    case kCommandNewChannel:
      return Enabled(devices && modify && context.drivers > 0);
    case kCommandNewDevice:
      return Enabled(devices && modify && context.treeWithinChannel);
    case kCommandNewTagGroup:
      return Enabled(modify && (devices ? context.treeWithinDevice : context.advancedGroupSelected));
    case kCommandDriverHelp:
      return Enabled(context.drivers > 0);
    case kCommandImportCsv:
      return Enabled(modify && IsDeviceOrGroup(context.selected));
    case kCommandExportCsv:
      // Unlike the import, the export asks for no right to modify.
      return Enabled(IsDeviceOrGroup(context.selected));
    case kCommandAliases:
      return Enabled(modify && context.anyChannelWithDevices);
    case kCommandSettings:
      return Enabled((rights & kRightChangeSettings) != 0);
    case kCommandStopRuntime:
      return Enabled(context.clients > 0 && (rights & kRightStopWithClients) != 0);
    case kCommandLogIn:
      return Enabled((rights & kRightDefaultUser) != 0);
    case kCommandUserManager:
      return Enabled((rights & kRightUserManager) != 0);
    case kCommandLogOut:
      // The same right decides logging in and logging out, so one of the two is enabled whenever
      // the frame is not busy, but not both.
      return Enabled((rights & kRightDefaultUser) == 0);
    case kCommandClearEvents:
      return Enabled((rights & kRightClearEventLog) != 0 && events);
    case kCommandPrintEvents:
    case kCommandEventPrintSettings:
    case kCommandEventPrintPreview:
    case kCommandSaveEvents:
      return Enabled(events);
    case kCommandAutoScroll:
      return Checked(true, context.eventAutoScroll);
    case kCommandDiagnostics:
      return DiagnosticsState(context);
    case kCommandCopyItemIds:
      return Enabled(context.selected != nullptr && context.pane == CommandPane::kTagView);
    case kCommandOpcTestClient:
      return Enabled(context.testClientPresent);
    case kCommandExchangeClient:
      return Enabled(context.exchangeClientPresent);
    case kCommandShortcut:
      return Enabled(!context.projectNew);
    case kCommandOpcDiagnostics:
      return Checked(true, context.opcCapturing);
    case kCommandDataLogger:
      return Enabled(modify && context.dataLoggerReady);
    case kCommandOracleConnector:
      return Enabled(modify && context.oracleHostPresent);
    case kCommandViewToolBar:
      return Checked(true, context.toolBarVisible);
    case kCommandViewStatusBar:
      return Checked(true, context.statusBarVisible);
    default:
      return kUnruled;
  }
}

// False also in the tray-only edition and when no channel is selected, so true means that a
// selected channel was looked at and has no devices.
bool DiagnosticsLackADevice(const CommandContext& context) {
  if (context.edition == kEditionTrayOnly || TypeOf(context.selected) != kTypeChannel) return false;
  return static_cast<CChannel*>(context.selected)->GetDeviceTable()->GetCount() == 0;
}

}  // namespace nx::ui::main_window
