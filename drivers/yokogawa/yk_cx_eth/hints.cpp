/*
 * Builds the list of address hints for one CX model by walking the same tables that describe its
 * addresses. AddCxHints finds the model's limits and adds the groups in display order; the loop
 * helpers turn each table row into a range from the first loop to the last. Row order in the
 * tables matters, since some rows are chosen by position.
 */
#include "drivers/yokogawa/yk_cx_eth/hints.h"

#include <optional>
#include <string>

#include "drivers/yokogawa/common/recorder/address_hints.h"
#include "drivers/yokogawa/yk_cx_eth/addresses.h"
#include "drivers/yokogawa/yk_cx_eth/tables.h"
#include "platform/text/format.h"

namespace nx::yokogawa::yk_cx_eth {
namespace {

using nx::text::Format;
using recorder::AddHintLine;
using recorder::PrefixForm;
using recorder::SuffixForm;

// "LP01.x-LP04.x": the item text after the loop numbers of the range.
void LoopLine(CModelInfo& info, const WCHAR* kind, int loops, const std::u16string& item, int type, int access) {
  // With kind "LP", 4 loops and an empty item this gives "LP01-LP04"; the item is repeated at both
  // ends of the range.
  AddHintLine(info, Format(u"%s01%s-%s%02d%s", kind, item.c_str(), kind, loops, item.c_str()), type, access);
}

// The loop's channel items: alarms and (internal loops) alarm set points with their numbers,
// "High" and "Low" for the kind.
void LoopChannelItemHints(CModelInfo& info, const WCHAR* kind, int loops, bool internal) {
  // Starts at the first alarm row, so rows placed before kItemAlarm in the suffix table get no
  // loop hint.
  for (int row = kItemAlarm; row < static_cast<int>(kTables.suffixes.size()); ++row) {
    const recorder::SuffixRow& item = kTables.suffixes[static_cast<std::size_t>(row)];
    switch (item.form) {
      case SuffixForm::Limit:
        // A limit belongs to the kind as a whole, so it gets one line without a loop number or
        // range.
        AddHintLine(info, Format(u"%s.%s", kind, item.name), item.defaultType, item.access);
        break;
      case SuffixForm::Setpoint:
        // This break leaves the switch, not the loop: external loops skip the set point row and go
        // on with the rows after it.
        if (!internal) break;
        [[fallthrough]];
      case SuffixForm::AlarmLevel:
        for (int level = 1; level <= kLevels; ++level) {
          LoopLine(info, kind, loops, Format(u".%s%d", item.name, level), item.defaultType, item.access);
        }
        break;
      default:
        LoopLine(info, kind, loops, Format(u".%s", item.name), item.defaultType, item.access);
        break;
    }
  }
}

void LoopHints(CModelInfo& info, const WCHAR* kind, int loops, bool internal) {
  for (int row = 0; row < static_cast<int>(kLoopItems.size()); ++row) {
    const LoopItemRow& item = kLoopItems[static_cast<std::size_t>(row)];
    // Ends the walk for external loops, so an item they support must stand before kLoopPid in
    // kLoopItems.
    if (!internal && row >= kLoopPid) break;
    const std::u16string name = row == kLoopValue ? std::u16string() : Format(u".%s", item.name);
    // The PID row is only a group: it gets no line of its own, just those of its parameters below.
    if (item.level != LoopLevel::Pid) LoopLine(info, kind, loops, name, item.defaultType, item.access);
    if (row == kLoopValue) LoopChannelItemHints(info, kind, loops, internal);
    if (item.level == LoopLevel::Value) {
      for (int value = 0; value < static_cast<int>(kValueItems.size()); ++value) {
        // The number item exists under the set point only, not under the other value rows.
        if (value == kValueNum && row != kLoopSp) continue;
        const LevelItemRow& v = kValueItems[static_cast<std::size_t>(value)];
        LoopLine(info, kind, loops, name + Format(u".%s", v.name), v.defaultType, v.access);
      }
    }
    if (item.level == LoopLevel::Pid) {
      for (const LevelItemRow& pid : kPidItems) {
        const std::u16string pidName = name + Format(u".%s", pid.name);
        LoopLine(info, kind, loops, pidName, pid.defaultType, pid.access);
        // Parameters requested through kLoopNumbers have no numbered form; the others get a second
        // range, from number 1 of loop 1 to number kPidNumbers of the last loop.
        if (pid.request == kLoopNumbers) continue;
        AddHintLine(info,
                    Format(u"%s01%s.1-%s%02d%s.%d", kind, pidName.c_str(), kind, loops, pidName.c_str(), kPidNumbers),
                    pid.defaultType, pid.access);
      }
    }
  }
}

void DigitalLine(CModelInfo& info, int kind, int limit) {
  const recorder::PrefixRow& row = kTables.prefixes[static_cast<std::size_t>(kind)];
  // The limit is the highest point number, padded to three digits: 16 gives 001 to 016.
  AddHintLine(info, Format(u"%s001-%s%03d", row.name, row.name, limit), row.defaultType, row.access);
}

}  // namespace

void AddCxHints(CModelInfo& info, const recorder::RecorderModel& model) {
  const std::optional<int> index = recorder::FindModel(kModels, model.name);
  if (!index) return;
  // kLimits is read with the index found in kModels, so both tables must list the models in the
  // same order.
  const CxLimits& limits = kLimits[static_cast<std::size_t>(*index)];
  const auto& kinds = kTables.prefixes;
  recorder::AddPrefixHints(info, kTables, model, kinds[kChannel]);
  recorder::AddPrefixHints(info, kTables, model, kinds[kMathRange]);
  if (limits.internalLoops > 0) LoopHints(info, kinds[kLoop].name, limits.internalLoops, true);
  if (limits.externalLoops > 0) LoopHints(info, kinds[kExternalLoop].name, limits.externalLoops, false);
  // Two passes over the prefixes put the plain device items before the communication data,
  // whatever their order in the table.
  for (const recorder::PrefixRow& row : kinds) {
    if (row.form == PrefixForm::Plain) recorder::AddPrefixHints(info, kTables, model, row);
  }
  for (const recorder::PrefixRow& row : kinds) {
    if (row.form == PrefixForm::CommData) recorder::AddPrefixHints(info, kTables, model, row);
  }
  DigitalLine(info, kDigitalIn, limits.digital);
  DigitalLine(info, kDigitalOut, limits.digital);
  // DigitalLine prints any limit it gets; without this test a model with no relays would show a
  // range of 001 to 000.
  if (limits.relays > 0) {
    DigitalLine(info, kRelayIn, limits.relays);
    DigitalLine(info, kRelayOut, limits.relays);
  }
  DigitalLine(info, kSwitch, limits.switches);
}

}  // namespace nx::yokogawa::yk_cx_eth
