/*
 * Turns the cached configuration of one unit into tag entries for the kit's builder, without any
 * traffic to the unit. The channels that have a cache record are first gathered into one list,
 * measuring before math. Rows then walk that list once for each kind of tag, each with a predicate
 * that picks its channels. Digital channels are walked by slot instead, and the unit's own items
 * come last. The order of the calls is the order in which entries reach the builder. The list
 * points into the unit's records, so the unit must stay alive and unchanged throughout.
 */
#include "drivers/yokogawa/yk_mw_eth/generation.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "drivers/yokogawa/common/recorder/generation_strings.h"
#include "drivers/yokogawa/common/recorder/generation_text.h"
#include "drivers/yokogawa/common/recorder/tag_generation.h"
#include "drivers/yokogawa/yk_mw_eth/generation_strings.h"

namespace nx::yokogawa::yk_mw_eth {
namespace {

namespace shared = recorder::gen_strings;
namespace own = gen_strings;
using recorder::FormattedText;
using recorder::GeneratedEntry;
using recorder::GenerationText;

// Alarm levels a channel, numbered from 1 in names, addresses and descriptions.
constexpr int kLevels = 4;

// The pointer belongs to the CString passed in, so it is good only while that text lives and is
// unchanged.
const WCHAR* W(const CString& text) { return static_cast<const WCHAR*>(text); }

// One channel with all that the predicates and the text formats need, worked out once so that the
// rows need not search the unit again.
struct Named {
  bool math = false;
  int number = 0;
  CString name;
  CString address;
  // Not owned. Never null in the gathered list, which is why the predicates read it unchecked; it
  // can be null for a channel that Digital builds for itself.
  const mw::MwChannel* record = nullptr;  // the channel's cache record
  bool configured = false;
  // Stays -1 for a math channel and for a number past the last slot.
  int slotKind = -1;  // of a measuring channel
};

// A copy of the unit's tag text as a tag's name: periods and blanks as underscores, not empty,
// not starting with "_", letters, digits and "_" only.
bool FitName(std::string& name) {
  // Replacing comes before the checks: "TI 1.2" passes as "TI_1_2", while ".A" turns into "_A" and
  // is refused. The text stays changed even when the answer is false, so the caller hands in a
  // copy.
  std::ranges::replace_if(
      name, [](char c) { return c == '.' || c == ' '; }, '_');
  // The empty test must stay first, since front() of an empty string is undefined.
  return !name.empty() && name.front() != '_' && std::ranges::all_of(name, recorder::IsNameCharacter);
}

// Serves a single Run: the channel list is only ever appended to, so a second Run would produce
// every channel's rows twice.
class Generator {
 public:
  // Any mode other than kNameByTag names the tags by channel number.
  Generator(const mw::MwUnit& unit, int namingMode, kit::TagBuilder& builder)
      : m_unit(unit), m_byTag(namingMode == recorder::kNameByTag), m_builder(builder) {}

  void Run() {
    // The list must be filled before the first Row, as the rows see only what is in it. Measuring
    // goes first because the rows keep the list's order.
    Number(false, m_unit.measuring);
    if (m_unit.mathOption) Number(true, m_unit.math);
    const auto output = [](const Named& c) { return c.record->analogOutput || c.record->pulseWidth; };
    const auto configured = [](const Named& c) { return c.configured; };
    // An output channel has no alarm tags. The math test comes first, so the output flags of a
    // math channel's record are not looked at.
    const auto alarmed = [&](const Named& c) { return c.configured && (c.math || !output(c)); };
    // Channels of a digital output module count even when not configured, so they get scale and
    // precision tags but no value row from the first predicate.
    const auto scaled = [](const Named& c) {
      return c.configured || (!c.math && c.slotKind == mw::kDigitalOutputModule);
    };
    // The three zero texts are not used: a value row takes its name and address from the channel
    // and its description from the PV formats.
    Row(shared::kGroupPv, 0, 0, 0, DATATYPE_DOUBLE, 0, 1, configured, true);
    if (m_unit.outputModule) {
      // Configured is not asked for here; the slot's module, the record's output flag and the
      // absence of the skip mark decide.
      const auto ao = [](const Named& c) {
        return !c.math && c.slotKind == mw::kAnalogOutputModule && c.record->analogOutput && !c.record->skipped;
      };
      const auto pwm = [](const Named& c) {
        return !c.math && c.slotKind == mw::kPwmModule && c.record->pulseWidth && !c.record->skipped;
      };
      Row(own::kGroupAo, own::kAoVoltName, own::kAoVoltAddress, own::kAoVoltDescription, DATATYPE_FLOAT, 1, 1, ao);
      Row(own::kGroupAo, own::kAoMaName, own::kAoMaAddress, own::kAoMaDescription, DATATYPE_FLOAT, 1, 1, ao);
      Row(own::kGroupPwm, own::kPwmName, own::kPwmAddress, own::kPwmDescription, DATATYPE_FLOAT, 1, 1, pwm);
    }
    Row(shared::kGroupAlarms, shared::kAlarmName, shared::kAlarmAddress, shared::kAlarmDescription, DATATYPE_SHORT, 0,
        1, alarmed);
    Levels(shared::kLevelName, shared::kLevelAddress, shared::kLevelDescription, DATATYPE_SHORT, 0, alarmed);
    Levels(shared::kSetpointName, shared::kSetpointAddress, shared::kSetpointDescription, DATATYPE_DOUBLE, 1, alarmed);
    AlarmTypes(alarmed);
    Row(shared::kGroupUnits, shared::kUnitName, shared::kUnitAddress, shared::kUnitDescription, DATATYPE_STRING, 0, 0,
        [](const Named& c) {
          return c.configured &&
                 (c.math || (c.slotKind != mw::kDigitalOutputModule && c.slotKind != mw::kDigitalInputModule));
        });
    // Every upper scale of the measuring channels, then every lower, then the math channels'.
    for (const bool math : {false, true}) {
      // Row alone would run measuring and math channels together. Filtering by kind gives, for
      // channels 1 and 2 and one math channel, high 1, high 2, low 1, low 2, then the math
      // channel's high and low.
      const auto scaledOfKind = [&](const Named& c) { return c.math == math && scaled(c); };
      Row(shared::kGroupScales, shared::kScaleHiName, shared::kScaleHiAddress, shared::kScaleHiDescription,
          DATATYPE_DOUBLE, 0, 1, scaledOfKind);
      Row(shared::kGroupScales, shared::kScaleLoName, shared::kScaleLoAddress, shared::kScaleLoDescription,
          DATATYPE_DOUBLE, 0, 1, scaledOfKind);
    }
    Row(shared::kGroupTags, shared::kTagName, shared::kTagAddress, shared::kTagDescription, DATATYPE_STRING, 0, 0,
        configured);
    Row(shared::kGroupStatus, shared::kStatusName, shared::kStatusAddress, shared::kStatusDescription, DATATYPE_STRING,
        0, 0, [](const Named& c) { return c.configured && (c.math || c.slotKind != mw::kDigitalOutputModule); });
    Row(shared::kGroupPrecision, shared::kPrecisionName, shared::kPrecisionAddress, shared::kPrecisionDescription,
        DATATYPE_SHORT, 0, 0, scaled);
    Digital();
    UnitItems();
  }

 private:
  // Uses the channel's tag text only in by-tag mode, when the record carries the number asked for
  // and the text can be made to fit. Otherwise the name is the same text as the address, so a
  // channel always gets a name. FitName works on the local copy, which leaves the cache untouched.
  CString NameOf(bool math, int number, const mw::MwChannel* record) const {
    std::string name = record != nullptr ? record->tag : std::string();
    if (m_byTag && record != nullptr && record->number == number && FitName(name)) return recorder::WidenedText(name);
    return Address(math, number);
  }
  static CString Address(bool math, int number) {
    return FormattedText(math ? own::kMathChannelNumber : shared::kChannelNumber, number);
  }

  // Accepts a channel without a record: the name falls back to the number and the record stays
  // null.
  Named Channel(bool math, int number) const {
    const mw::MwChannel* record = m_unit.Channel(math, number);
    // Channel numbers start at 1, hence the subtraction: with ten channels a slot, 10 is in slot 0
    // and 11 in slot 1. The slot means nothing for a math number, so it is used below only for
    // measuring channels and within the slot table.
    const int slot = (number - 1) / mw::kChannelsPerSlot;
    return {.math = math,
            .number = number,
            .name = NameOf(math, number, record),
            .address = Address(math, number),
            .record = record,
            .configured = m_unit.Configured(math, number) != nullptr,
            .slotKind = !math && slot < mw::kSlots ? m_unit.slots[static_cast<std::size_t>(slot)].kind : -1};
  }

  void Number(bool math, const ChannelLimits& limits) {
    // A range that starts below 1 or ends before it starts adds no channels.
    if (limits.low < 1 || limits.high < limits.low) return;
    for (int number = limits.low; number <= limits.high; ++number) {
      // Numbers within the limits that have no record are left out, so the list may have gaps.
      if (m_unit.Channel(math, number) != nullptr) m_channels.push_back(Channel(math, number));
    }
  }

  // A row over the channels, measuring first; the value row (`value`) names its tags by the
  // channel and carries its scaling.
  void Row(UINT group, UINT name, UINT address, UINT description, DATATYPE type, DWORD access, DWORD respect,
           const std::function<bool(const Named&)>& takes, bool value = false) {
    const CString groupText = GenerationText(group);
    for (const Named& c : m_channels) {
      if (!takes(c)) continue;
      // The scaling and the unit text come straight from the record, and only this kind of row
      // fills them in.
      if (value) {
        GeneratedTagEntry entry = GeneratedEntry(
            groupText, c.name, c.address,
            FormattedText(c.math ? own::kMathPvDescription : shared::kPvDescription, c.number), type, access, respect);
        entry.scaledDataType = DATATYPE_DOUBLE;
        entry.rawLow = c.record->rawLow;
        entry.rawHigh = c.record->rawHigh;
        entry.scaledLow = c.record->lowScale;
        entry.scaledHigh = c.record->highScale;
        entry.units = recorder::WidenedText(c.record->unit);
        Twice(std::move(entry));
        continue;
      }
      Twice(GeneratedEntry(groupText, FormattedText(name, W(c.name)), FormattedText(address, W(c.address)),
                           FormattedText(description, c.number), type, access, respect));
    }
  }

  // Runs through the levels of one channel before going to the next. The description takes the
  // level before the channel number, the reverse of the name and address formats, so the argument
  // orders must not be made alike.
  void Levels(UINT name, UINT address, UINT description, DATATYPE type, DWORD access,
              const std::function<bool(const Named&)>& takes) {
    const CString groupText = GenerationText(shared::kGroupAlarms);
    for (const Named& c : m_channels) {
      if (!takes(c)) continue;
      for (int k = 1; k <= kLevels; ++k) {
        Twice(GeneratedEntry(groupText, FormattedText(name, W(c.name), k), FormattedText(address, W(c.address), k),
                             FormattedText(description, k, c.number), type, access, 1));
      }
    }
  }

  // Gives each channel eight tags: levels 1 to 4 as numbers, then levels 1 to 4 as text. The
  // kind's own text goes into both name and address, which keeps the two sets apart.
  void AlarmTypes(const std::function<bool(const Named&)>& takes) {
    const CString groupText = GenerationText(shared::kGroupAlarms);
    const CString kinds[] = {GenerationText(shared::kAlarmTypeNumber), GenerationText(shared::kAlarmTypeText)};
    for (const Named& c : m_channels) {
      if (!takes(c)) continue;
      for (int kind = 0; kind < 2; ++kind) {
        for (int k = 1; k <= kLevels; ++k) {
          Twice(GeneratedEntry(
              groupText, FormattedText(shared::kAlarmTypeName, W(c.name), k, W(kinds[kind])),
              FormattedText(shared::kAlarmTypeAddress, W(c.address), k, W(kinds[kind])),
              FormattedText(kind == 0 ? shared::kAlarmTypeNumberDescription : shared::kAlarmTypeTextDescription, k,
                            c.number),
              kind == 0 ? DATATYPE_SHORT : DATATYPE_STRING, 0, 1));
        }
      }
    }
  }

  // The DO module's ten channels of each of its slots; the DI module's configured ones.
  void Digital() {
    for (const bool output : {true, false}) {
      if (!(output ? m_unit.digitalOutputModule : m_unit.digitalInputModule)) continue;
      const CString groupText = GenerationText(output ? own::kGroupDo : own::kGroupDi);
      for (int slot = 0; slot < mw::kSlots; ++slot) {
        const int kind = m_unit.slots[static_cast<std::size_t>(slot)].kind;
        if (kind != (output ? mw::kDigitalOutputModule : mw::kDigitalInputModule)) continue;
        // The slot index is zero-based: slot 2 with ten channels covers numbers 21 to 30.
        for (int number = slot * mw::kChannelsPerSlot + 1; number <= (slot + 1) * mw::kChannelsPerSlot; ++number) {
          if (!output && m_unit.Configured(false, number) == nullptr) continue;
          // Built afresh rather than taken from the gathered list, because an output channel is
          // wanted here even without a record or outside the measuring limits.
          const Named c = Channel(false, number);
          Twice(GeneratedEntry(groupText, FormattedText(output ? own::kDoName : own::kDiName, W(c.name)),
                               FormattedText(output ? own::kDoAddress : own::kDiAddress, W(c.address)),
                               FormattedText(output ? own::kDoDescription : own::kDiDescription, number),
                               DATATYPE_BOOLEAN, output ? 1 : 0, 0));
        }
      }
    }
  }

  // These entries have no group, so they go to the builder directly and once; Twice would add the
  // same entry two times.
  void UnitItems() {
    const auto item = [&](UINT name, UINT address, UINT description, DATATYPE type, DWORD access, DWORD respect) {
      const CString text = GenerationText(name);
      // An address id of 0 means that the item's name is also its address.
      m_builder.Add(GeneratedEntry(CString(), text, address != 0 ? GenerationText(address) : text,
                                   GenerationText(description), type, access, respect));
    };
    item(shared::kDate, 0, shared::kDateDescription, DATATYPE_STRING, 0, 1);
    item(shared::kTime, 0, shared::kTimeDescription, DATATYPE_STRING, 0, 0);
    item(shared::kModel, 0, shared::kModelDescription, DATATYPE_STRING, 0, 0);
    item(shared::kHostname, 0, shared::kHostnameDescription, DATATYPE_STRING, 0, 1);
    item(shared::kIp, 0, shared::kIpDescription, DATATYPE_STRING, 0, 1);
    item(shared::kSerialNumber, 0, shared::kSerialNumberDescription, DATATYPE_STRING, 0, 1);
    item(shared::kChHighName, shared::kChHighAddress, shared::kChHighDescription, DATATYPE_SHORT, 0, 1);
    item(shared::kChLowName, shared::kChLowAddress, shared::kChLowDescription, DATATYPE_SHORT, 0, 1);
    if (m_unit.mathOption) {
      item(shared::kChaHighName, shared::kChaHighAddress, shared::kChaHighDescription, DATATYPE_SHORT, 0, 1);
      item(shared::kChaLowName, shared::kChaLowAddress, shared::kChaLowDescription, DATATYPE_SHORT, 0, 1);
      item(shared::kMathControl, 0, shared::kMathControlDescription, DATATYPE_SHORT, 1, 1);
      // The test of the lower math limit does not change during the loop: it drops the whole set
      // when the unit has no math range. The count is the fixed kMathChannels, not the unit's
      // upper limit.
      for (int n = 1; m_unit.math.low > 0 && n <= mw::kMathChannels; ++n) {
        const CString name = FormattedText(shared::kCommData, n);
        m_builder.Add(GeneratedEntry(CString(), name, name, FormattedText(shared::kCommDataDescription, n),
                                     DATATYPE_FLOAT, 1, 1));
      }
    }
    item(shared::kAlarmReset, 0, shared::kAlarmResetDescription, DATATYPE_BOOLEAN, 1, 1);
    item(own::kOperationCtrl, 0, own::kOperationCtrlDescription, DATATYPE_SHORT, 1, 1);
    item(own::kClearError, 0, own::kClearErrorDescription, DATATYPE_BOOLEAN, 1, 1);
    item(shared::kCommand, 0, shared::kCommandDescription, DATATYPE_STRING, 1, 0);
    item(shared::kReset, 0, shared::kResetDescription, DATATYPE_BOOLEAN, 1, 0);
    item(shared::kSetTime, 0, shared::kSetTimeDescription, DATATYPE_BOOLEAN, 1, 1);
  }

  // Once in its group, once at the unit's top level.
  void Twice(GeneratedTagEntry entry) {
    // The grouped entry is added as a copy first, because the same object is then stripped of its
    // group and moved away.
    m_builder.Add(entry);
    entry.groupPath = CString();
    m_builder.Add(std::move(entry));
  }

  // Both the unit and the builder are borrowed from the caller for the length of the run.
  const mw::MwUnit& m_unit;
  const bool m_byTag;
  kit::TagBuilder& m_builder;
  std::vector<Named> m_channels;  // measuring, then math, each in ascending order
};

}  // namespace

// Only reads the unit, so its limits, slots and channel records must have been filled before the
// call. A unit without usable channel ranges or digital modules still yields the unit items.
void GenerateMwTags(const mw::MwUnit& unit, int namingMode, kit::TagBuilder& builder) {
  Generator(unit, namingMode, builder).Run();
}

}  // namespace nx::yokogawa::yk_mw_eth
