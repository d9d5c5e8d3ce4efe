/*
 * Checks edits to the read and link macros and applies them to the lists only when they are
 * accepted. A link takes its source ID, type and length from the read macro that triggers it, so
 * confirming a read also recomputes its links. Both confirm functions work on copies and write to
 * the lists last, which leaves the lists unchanged after a refusal. A refusal carries a message
 * number and the values for its text.
 */
#include "drivers/ti505/hiunet/macro_edits.h"

#include <algorithm>

#include "drivers/ti505/common/addressing/tiway_memory_types.h"

namespace nx::ti505 {
namespace {

constexpr std::uint32_t kHighestSecondary = 254;
constexpr std::uint32_t kHighestSourceId = 254;
constexpr std::uint32_t kLongestReissueDelay = 30000;
// Discrete macros cover whole 16-point words. Numbering starts at 1, so a start leaves remainder 1
// and an end remainder 0, as in 17 to 32.
constexpr std::uint32_t kPointsPerWord = 16;

// Message 0 is a refusal without a text of its own.
MacroVerdict Refused(int message = 0, std::vector<std::uint32_t> arguments = {}) {
  return {false, message, std::move(arguments)};
}

bool InRange(std::uint32_t value, std::uint32_t lowest, std::uint32_t highest) {
  return value >= lowest && value <= highest;
}

// The bound is tested first, so an unknown type is simply not discrete and never indexes the
// table.
bool IsDiscreteType(std::uint32_t type) {
  return type < kTiwayMemoryTypeCount && TiwayMemoryTypes()[type].group == TiwayGroup::Discrete;
}

// Indexes without a check, so the type must have been validated before the call.
std::uint32_t HighestAddress(std::uint32_t type) { return TiwayMemoryTypes()[type].highest; }

// The exception lets a macro keep its own number while it is being edited.
bool HasNumber(const std::vector<TiwayMacro>& list, std::uint32_t number, std::uint32_t except) {
  return std::ranges::any_of(list, [&](const TiwayMacro& m) { return m.number == number && m.number != except; });
}

// The elements of the link's type that hold the trigger's data.
std::uint32_t LinkedElements(const TiwayMacro& trigger, std::uint32_t linkType) {
  // Converts by way of bytes, because the data's size is what the two macros must share.
  return TiwayBytesToElements(linkType, TiwayElementBytes(trigger.addressType, trigger.count));
}

// The macro's number is unique over both lists (but for the macro it replaces).
MacroVerdict CheckNumber(const TiwayMacroLists& lists, std::uint32_t number, std::uint32_t original, bool link) {
  if (!InRange(number, 1, kHighestMacroNumber)) return Refused();
  const auto& own = link ? lists.links : lists.reads;
  const auto& other = link ? lists.reads : lists.links;
  // Only the macro's own list exempts the original number, since the macro being replaced cannot
  // be in the other one. The message tells which kind of macro already holds the number.
  if (HasNumber(own, number, original)) return Refused(link ? kMacroNumberOfLinkMacro : kMacroNumberOfReadMacro);
  if (HasNumber(other, number, kNoTriggerMacro))
    return Refused(link ? kMacroNumberOfReadMacro : kMacroNumberOfLinkMacro);
  return {};
}

// A link following its trigger: the trigger's source ID and type, and its data's length.
MacroVerdict FollowTrigger(TiwayMacro& link, const TiwayMacro& trigger) {
  // Changes the link in place even when it then refuses, so callers must pass a copy.
  link.sourceId = trigger.sourceId;
  link.addressType = trigger.addressType;
  const std::uint32_t elements = LinkedElements(trigger, link.addressType);
  // A link starting at 17 with 32 elements ends at 48. With 0 elements the end falls one below the
  // start, which the check further down refuses.
  link.end = link.start + elements - 1;
  const std::uint32_t highest = HighestAddress(link.addressType);
  if (IsDiscreteType(link.addressType) && link.start % kPointsPerWord != 1)
    return Refused(kLinkedMacroDiscreteStartOffWord, {link.number});
  if (IsDiscreteType(link.addressType) && link.end % kPointsPerWord != 0)
    return Refused(kLinkedMacroDiscreteEndOffWord, {link.number});
  if (elements == 0 || link.end < link.start) return Refused(kLinkedMacroEndBeforeStart, {link.number});
  if (!InRange(link.end, 1, highest))
    return Refused(kLinkedMacroBadRange, {link.number, trigger.start, trigger.start - link.start + highest});
  link.count = link.end - link.start + 1;
  return {};
}

// An edited macro keeps its position in the list; one whose original number is not found is new
// and is inserted by number.
void Replace(std::vector<TiwayMacro>& list, std::uint32_t original, const TiwayMacro& macro) {
  const auto at = std::ranges::find(list, original, &TiwayMacro::number);
  if (at == list.end())
    InsertMacro(list, macro);
  else
    *at = macro;
}

}  // namespace

// The limit counts reads and links together, and a link needs a read macro to trigger it.
MacroVerdict CanAddMacro(const TiwayMacroLists& lists, bool link) {
  if (lists.Count() >= kMaxMacros) return Refused(kMacroMaximumCount);
  if (link && lists.reads.empty()) return Refused(kMacroNoReadMacros);
  return {};
}

// Takes the lowest gap over both lists: with reads 1 and 2 and link 4 it gives 3. The exception 0
// exempts nothing, as the search starts at 1.
std::uint32_t NextFreeMacroNumber(const TiwayMacroLists& lists) {
  std::uint32_t number = 1;
  while (HasNumber(lists.reads, number, 0) || HasNumber(lists.links, number, 0)) ++number;
  return number;
}

TiwayMacro NewMacro(const TiwayMacroLists& lists, bool link) {
  TiwayMacro macro{.number = NextFreeMacroNumber(lists)};
  // A new link is proposed with the first read macro as its trigger; without reads the default
  // trigger stays.
  if (link && !lists.reads.empty()) macro.trigger = lists.reads.front().number;
  return macro;
}

// Inserts before the first higher number, or at the end if there is none, so an ascending list
// stays ascending.
void InsertMacro(std::vector<TiwayMacro>& list, const TiwayMacro& macro) {
  const auto at = std::ranges::find_if(list, [&](const TiwayMacro& m) { return m.number > macro.number; });
  list.insert(at, macro);
}

MacroVerdict ConfirmReadMacro(TiwayMacroLists& lists, std::uint32_t original, const TiwayMacro& edited) {
  TiwayMacro read = edited;
  read.trigger = kNoTriggerMacro;
  if (MacroVerdict verdict = CheckNumber(lists, read.number, original, false); !verdict.accepted) return verdict;
  // IsTiwayMacroMemoryType must pass before HighestAddress is used below, because that lookup does
  // not check the type.
  if (!InRange(read.secondary, 1, kHighestSecondary) || !InRange(read.sourceId, 1, kHighestSourceId) ||
      read.reissueDelay > kLongestReissueDelay || !IsTiwayMacroMemoryType(read.addressType))
    return Refused();
  const bool discrete = IsDiscreteType(read.addressType);
  if (discrete && read.start % kPointsPerWord != 1) return Refused(kMacroDiscreteStartOffWord);
  if (discrete && read.end % kPointsPerWord != 0) return Refused(kMacroDiscreteEndOffWord);
  if (read.end < read.start) return Refused(kMacroEndBeforeStart);
  const std::uint32_t highest = HighestAddress(read.addressType);
  if (!InRange(read.start, 1, highest) || !InRange(read.end, 1, highest)) return Refused(kMacroBadRange, {highest});
  // The end is no lower than the start here, so the count is at least 1 and cannot wrap.
  read.count = read.end - read.start + 1;

  // Links refer to their trigger by number, so renumbering a read macro in use would leave them
  // pointing at nothing.
  const bool triggers = std::ranges::any_of(lists.links, [&](const TiwayMacro& l) { return l.trigger == original; });
  if (triggers && read.number != original) return Refused();  // a trigger keeps its number
  // The links are recomputed on a copy: if the third of three no longer fits, the first two have
  // not changed in the lists either.
  std::vector<TiwayMacro> links = lists.links;
  for (TiwayMacro& link : links) {
    if (link.trigger != original) continue;
    if (MacroVerdict verdict = FollowTrigger(link, read); !verdict.accepted) return verdict;
  }
  Replace(lists.reads, original, read);
  lists.links = std::move(links);
  return {};
}

MacroVerdict ConfirmLinkMacro(TiwayMacroLists& lists, std::uint32_t original, const TiwayMacro& edited) {
  TiwayMacro link = edited;
  if (!InRange(link.trigger, 1, kHighestMacroNumber)) return Refused();
  if (MacroVerdict verdict = CheckNumber(lists, link.number, original, true); !verdict.accepted) return verdict;
  if (!InRange(link.secondary, 1, kHighestSecondary)) return Refused();
  const auto trigger = std::ranges::find(lists.reads, link.trigger, &TiwayMacro::number);
  if (trigger == lists.reads.end()) return Refused(kMacroTriggerNotFound);
  // Type and source ID are overwritten from the trigger, whatever the edited macro held.
  link.addressType = trigger->addressType;
  const bool discrete = IsDiscreteType(link.addressType);
  if (discrete && link.start % kPointsPerWord != 1) return Refused(kMacroDiscreteStartOffWord);
  link.sourceId = trigger->sourceId;
  const std::uint32_t elements = LinkedElements(*trigger, link.addressType);
  link.end = link.start + elements - 1;
  const std::uint32_t highest = HighestAddress(link.addressType);
  if (discrete && link.end % kPointsPerWord != 0) return Refused(kMacroDiscreteEndOffWord);
  if (elements == 0 || link.end < link.start) return Refused(kMacroEndBeforeStart);
  // Reports the highest start that still leaves room for the data: with a highest address of 1024
  // and 32 elements, that is 993.
  if (!InRange(link.start, 1, highest - elements + 1)) return Refused(kMacroBadRange, {highest - elements + 1});
  if (!InRange(link.end, 1, highest)) return Refused(kMacroBadRange, {highest});
  // Only these two flags apply to a link; the rest are cleared on confirmation.
  link.flags = static_cast<std::uint8_t>(link.flags & (kMacroExceptionOnFirstResponse | kMacroFreezeOnException));
  link.count = link.end - link.start + 1;
  Replace(lists.links, original, link);
  return {};
}

}  // namespace nx::ti505
