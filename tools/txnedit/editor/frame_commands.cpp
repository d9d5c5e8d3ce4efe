#include "tools/txnedit/editor/frame_commands.h"

#include <algorithm>
#include <array>

#include "platform/ui/window_messages.h"
#include "tools/txnedit/model/model_types.h"

namespace nx::txnedit::commands {
namespace {

using namespace nx::txn;

constexpr unsigned kWriteKind = 2;
constexpr unsigned kUnsolicitedKind = 3;
constexpr unsigned kFunctionBlockKind = 4;

constexpr std::array<UINT, 32> kPlainStepCommands{
    32807, 32808, 32809, 32811, 32812, 32816, 32817, 32819, 32822, 32824, 32825, 32826, 32827, 32829, 32830, 32831,
    32832, 32833, 32836, 32837, 32838, 32839, 32840, 32841, 32842, 32843, 32844, 32845, 32868, 32869, 32871, 32872};

constexpr BYTE kControl = FVIRTKEY | FCONTROL;
constexpr BYTE kShift = FVIRTKEY | FSHIFT;
// The document has no file of its own: no key saves one.
constexpr std::array<ACCEL, 13> kAccelerators{{
    {kControl, 'N', kNewTagDatabase},
    {kControl, 'P', kNewGlobalData},
    {kControl, 'U', kUpdateServer},
    {kControl, 'X', kCut},
    {kShift, static_cast<WORD>(VK_DELETE), kCut},
    {kControl, 'C', kCopy},
    {kControl, static_cast<WORD>(VK_INSERT), kCopy},
    {kControl, 'V', kPaste},
    {kShift, static_cast<WORD>(VK_INSERT), kPaste},
    {FVIRTKEY, static_cast<WORD>(VK_DELETE), kDelete},
    {FVIRTKEY, static_cast<WORD>(VK_F1), kHelpContents},
    {FVIRTKEY, static_cast<WORD>(VK_F6), kNextPane},
    {kShift, static_cast<WORD>(VK_F6), kPreviousPane},
}};

bool OneOf(short type, std::initializer_list<short> types) {
  return std::find(types.begin(), types.end(), type) != types.end();
}

bool TreeHoldsCopyable(const CommandContext& c) {
  return OneOf(c.selection, {kTypeTagGroup, kTypeTagBlock, kTypeTag, kTypeFunctionBlock});
}

bool CanPaste(const CommandContext& c) {
  if (!c.treeActive) return c.clipboardKind == 6;
  if (c.clipboardKind == 2 || c.clipboardKind == 3) return OneOf(c.selection, {kTypeDeviceProfile, kTypeTagGroup});
  if (c.clipboardKind == 4 || c.clipboardKind == 8) {
    return OneOf(c.selection, {kTypeDeviceProfile, kTypeTagGroup, kTypeTagBlock, kTypeGlobalProfile});
  }
  return false;
}

}  // namespace

std::span<const UINT> PlainStepCommands() { return kPlainStepCommands; }

std::span<const ACCEL> Accelerators() { return kAccelerators; }

bool IsCommandEnabled(UINT command, const CommandContext& c) {
  const bool steps = !c.treeActive && c.selection == kTypeTransaction;
  const bool transaction = c.selection == kTypeTransaction;
  switch (command) {
    case kDelete:
    case kCut:
    case kCopy:
      return c.treeActive ? TreeHoldsCopyable(c) : c.selectedRows >= 1;
    case kProperties:
      if (!c.treeActive) return c.selectedRows >= 1;
      if (transaction) return c.transactionKind == kUnsolicitedKind;
      return c.selection != 0 && !OneOf(c.selection, {kTypeDeviceProfile, kTypeGlobalProfile});
    case kNewTagGroup:
    case kNewTagBlock:
      return c.treeActive && OneOf(c.selection, {kTypeDeviceProfile, kTypeTagGroup});
    case kNewTag:
      return c.treeActive && OneOf(c.selection, {kTypeDeviceProfile, kTypeTagGroup, kTypeTagBlock});
    case kNewFunctionBlock:
      return c.treeActive && c.selection == kTypeGlobalProfile;
    case kEditFormatTable:
      return c.treeActive && (OneOf(c.selection, {kTypeDeviceProfile, kTypeTagGroup, kTypeTagBlock, kTypeTag}) ||
                              (transaction && c.transactionKind != kFunctionBlockKind));
    case kPaste:
      return CanPaste(c);
    case kWriteData:
    case kModifyByte:
    case kCacheWriteValue:
      return steps && c.transactionKind == kWriteKind;
    case kUpdateTag:
      return steps && c.transactionKind != kFunctionBlockKind;
    case kInsertFunctionBlock:
      return c.functionBlocks > 0 && steps && c.transactionKind != kFunctionBlockKind;
    case kRefreshValidation:
      return steps && c.transactionSteps > 0 && c.verbose;
    default: {
      const auto plain = PlainStepCommands();
      if (std::find(plain.begin(), plain.end(), command) != plain.end()) return steps;
      return true;
    }
  }
}

}  // namespace nx::txnedit::commands
