// The main frame's command vocabulary: the command IDs it decides on, the accelerator table,
// and which commands are enabled for what the tree and the step list show (one rule for the
// menu, the toolbar, the accelerators and the context menus).
#pragma once

#include <span>

#include "platform/ui/keyboard.h"
#include "platform/win/types.h"

namespace nx::txnedit::commands {

inline constexpr UINT kNewTagDatabase = 57600;
inline constexpr UINT kNewGlobalData = 32799;
inline constexpr UINT kUpdateServer = 32796;
inline constexpr UINT kExit = 57665;
inline constexpr UINT kNewTagGroup = 32804;
inline constexpr UINT kNewTagBlock = 32805;
inline constexpr UINT kNewTag = 32806;
inline constexpr UINT kNewFunctionBlock = 32847;
inline constexpr UINT kInitializeBuffers = 32864;
inline constexpr UINT kEditFormatTable = 32835;
inline constexpr UINT kRefreshValidation = 32865;
inline constexpr UINT kCut = 57635;
inline constexpr UINT kCopy = 57634;
inline constexpr UINT kPaste = 57637;
inline constexpr UINT kDelete = 32771;
inline constexpr UINT kProperties = 32772;
inline constexpr UINT kVerbose = 32820;
inline constexpr UINT kHelpContents = 32801;
inline constexpr UINT kHelpSearch = 32802;
inline constexpr UINT kAbout = 57664;
inline constexpr UINT kNextPane = 57680;
inline constexpr UINT kPreviousPane = 57681;
// Step commands with rules of their own.
inline constexpr UINT kWriteData = 32810;
inline constexpr UINT kModifyByte = 32834;
inline constexpr UINT kCacheWriteValue = 32870;
inline constexpr UINT kUpdateTag = 32814;
inline constexpr UINT kInsertFunctionBlock = 32848;

// The step commands enabled for any selected transaction while the step list is active.
std::span<const UINT> PlainStepCommands();

// Accelerator table 128. Ctrl+P gives New Global Data (the menu's Ctrl+G has no binding).
std::span<const ACCEL> Accelerators();

// What the enabling rules look at.
struct CommandContext {
  bool treeActive = false;
  short selection = 0;           // the type code of the tree's selected object (0: none)
  unsigned transactionKind = 0;  // of a selected transaction
  int transactionSteps = 0;      // of a selected transaction
  int clipboardKind = 0;         // the editor clipboard's kind
  int selectedRows = 0;          // in the step list
  int functionBlocks = 0;        // of the global profile
  bool verbose = false;
};

// Whether the command is enabled; commands the frame does not rule on are enabled.
bool IsCommandEnabled(UINT command, const CommandContext& context);

}  // namespace nx::txnedit::commands
