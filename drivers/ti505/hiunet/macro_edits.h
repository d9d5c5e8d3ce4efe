// The rules by which the pages add and edit a channel's macros: the limits, the numbering, and
// what confirming a read or a link macro dialog checks and changes. Each confirmation changes
// the lists only when every rule passes.
#pragma once

#include <cstdint>
#include <vector>

#include "drivers/ti505/hiunet/macros.h"

namespace nx::ti505 {

// The messages of the rules (the driver's string table has their texts).
inline constexpr int kMacroNoReadMacros = 2635;
inline constexpr int kMacroEndBeforeStart = 2636;
inline constexpr int kMacroBadRange = 2637;  // the highest address accepted
inline constexpr int kMacroDiscreteStartOffWord = 2638;
inline constexpr int kMacroDiscreteEndOffWord = 2639;
inline constexpr int kMacroNumberOfLinkMacro = 2640;
inline constexpr int kMacroNumberOfReadMacro = 2641;
inline constexpr int kMacroMaximumCount = 2643;
inline constexpr int kMacroTriggerNotFound = 2644;
inline constexpr int kLinkedMacroEndBeforeStart = 2645;  // the link's number
inline constexpr int kLinkedMacroDiscreteStartOffWord = 2646;
inline constexpr int kLinkedMacroDiscreteEndOffWord = 2647;
inline constexpr int kLinkedMacroBadRange = 2648;  // the link's number, the lowest and highest address

// What a rule said: nothing (accepted), a message and its numbers, or a refusal the dialog
// shows no message for (a value outside its field's range, which the field itself prompts
// for, or a trigger's renumbering).
struct MacroVerdict {
  bool accepted = true;
  int message = 0;
  std::vector<std::uint32_t> arguments;
};

// Whether a macro may be added: refused at 254 macros, and a link without a read macro.
MacroVerdict CanAddMacro(const TiwayMacroLists& lists, bool link);
// The smallest number from 1 that no macro uses.
std::uint32_t NextFreeMacroNumber(const TiwayMacroLists& lists);
// A new macro with its defaults and the next free number; a link is triggered by the first
// read macro.
TiwayMacro NewMacro(const TiwayMacroLists& lists, bool link);
// Puts the macro before the first of the list with a larger number.
void InsertMacro(std::vector<TiwayMacro>& list, const TiwayMacro& macro);

// Confirms the read macro dialog: `edited` replaces the read macro numbered `original` (or is
// added when no read macro has that number), and the links it triggers follow its range.
MacroVerdict ConfirmReadMacro(TiwayMacroLists& lists, std::uint32_t original, const TiwayMacro& edited);
// Confirms the link macro dialog likewise; the link takes its trigger's type and source ID
// and as many elements as the trigger's data holds.
MacroVerdict ConfirmLinkMacro(TiwayMacroLists& lists, std::uint32_t original, const TiwayMacro& edited);

}  // namespace nx::ti505
