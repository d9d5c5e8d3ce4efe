/*
 * Turns what a recorder said of itself into tag entries for a kit::TagBuilder. GenerateCxTags runs
 * a short-lived Generator, which first collects the channels and loops the device named into lists
 * and then walks those lists once per kind of entry, so collecting has to come first. Addresses
 * are built from channel and loop numbers, while names may come from the recorder's own tags.
 * Value, alarm, item and PID entries are added twice, in a group and at the top level; digital
 * points go in their group alone and device items at the top level alone.
 */
#include "drivers/yokogawa/yk_cx_eth/generation.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "drivers/yokogawa/common/recorder/generation_strings.h"
#include "drivers/yokogawa/common/recorder/generation_text.h"
#include "drivers/yokogawa/common/recorder/tag_generation.h"
#include "drivers/yokogawa/yk_cx_eth/generation_strings.h"

namespace nx::yokogawa::yk_cx_eth {
namespace {

namespace shared = recorder::gen_strings;
namespace own = gen_strings;

constexpr std::size_t kTestedCharacters = 4;
constexpr int kLevels = 4;
constexpr int kPidNumbers = 8;
constexpr int kUnitPoints = 6;
constexpr int kRelayPoints = 12;
// Math channel numbers minus this give the communication datum number: channel 31 is datum 1.
constexpr int kMathBase = 30;

using recorder::FormattedText;
using recorder::GenerationText;

// The pointer lives no longer than the CString it came from. Nested calls such as
// W(FormattedText(...)) work because the temporary lasts until the end of the full expression;
// storing the result of such a call would leave it dangling.
const WCHAR* W(const CString& text) { return static_cast<const WCHAR*>(text); }

// A recorder's tag fit to name a channel or loop: not empty, not starting with "_", its first
// four characters letters, digits or "_" once blanks among them are "_" (as the name keeps them).
bool FitName(std::string& name) {
  // The empty test must come first, because front() on an empty string is undefined.
  if (name.empty() || name.front() == '_') return false;
  // Shorter names are tested over their whole length. "T 1 pump" becomes "T_1_pump" and passes;
  // "A-12" fails at the "-", while "FLOW-1" passes because its "-" is the fifth character.
  const std::size_t tested = std::min(name.size(), kTestedCharacters);
  std::replace(name.begin(), name.begin() + static_cast<std::ptrdiff_t>(tested), ' ', '_');
  return std::all_of(name.begin(), name.begin() + static_cast<std::ptrdiff_t>(tested), recorder::IsNameCharacter);
}

// A loop as the generation names it: its address, its name and those of its PV, SP and OUT.
struct NamedLoop {
  // The address depends on the number alone, so it stays the same whichever naming mode is chosen;
  // name and items may hold the recorder's tags. The items array is indexed by LoopValue: PV 0, SP
  // 1, OUT 2.
  int number = 0;
  CString address;
  CString name;
  CString items[3];
  CString ItemAddress(int item) const {
    // Item addresses extend the loop's address, never its name, so a renamed loop still points at
    // the same data. PV is a plain suffix, SP and OUT go through a text with the address filled
    // in.
    return item == kPv ? address + u".PV" : FormattedText(item == kSp ? own::kSpAddress : own::kOutAddress, W(address));
  }
};

// Serves a single Run: the lists start empty and are only appended to, so a second Run would emit
// each channel and loop again. It keeps references to the device data and the builder, and both
// must outlive it.
class Generator {
 public:
  Generator(const DeviceData& data, int switches, int namingMode, kit::TagBuilder& builder)
      : m_data(data), m_switches(switches), m_byTag(namingMode == recorder::kNameByTag), m_builder(builder) {}

  // Number has to run first, as the other steps read the lists it fills. The order of the
  // remaining calls is the order in which entries reach the builder.
  void Run() {
    Number();
    ValueRows();
    AlarmRows();
    ItemRows();
    PidRows();
    Digital();
    DeviceItems();
  }

 private:
  // Gives the recorder's tag when naming by tag is on and the tag is fit, otherwise the fallback.
  // FitName edits its argument, so it works on a copy and the device record keeps its tag as
  // received.
  CString NameOr(const std::string& tag, const CString& fallback) const {
    std::string name = tag;
    return m_byTag && FitName(name) ? recorder::WidenedText(name) : fallback;
  }

  // Collects the channels, then both kinds of loops. One walk covers measuring and math channels:
  // with measuring 1 to 20 and math 31 to 42 it goes from 1 to 42. An unknown math range has last
  // -1 and so does not move the end; without a known measuring range no channel is collected.
  void Number() {
    const int high = std::max(m_data.measuring.last, m_data.math.last);
    for (int channel = std::max(m_data.measuring.first, 1); m_data.measuring.Known() && channel <= high; ++channel) {
      const ChannelRecord* record = m_data.Channel(channel);
      // A record's number stays -1 until a reply names the channel, so gaps in the walk, 21 to 30
      // in the example above, are skipped here. The null test covers numbers beyond the channel
      // table.
      if (record == nullptr || record->number != channel) continue;
      const CString address = FormattedText(shared::kChannelNumber, channel);
      m_channels.push_back({.number = channel, .address = address, .name = NameOr(record->tag, address)});
    }
    NumberLoops(m_data.internal, false, m_internal);
    NumberLoops(m_data.external, true, m_external);
  }

  // Same rule as for channels: a loop counts only when its record carries its own number. An
  // unknown range yields nothing, and a first number of 0 is raised to 1.
  void NumberLoops(const NumberRange& range, bool external, std::vector<NamedLoop>& loops) {
    for (int number = std::max(range.first, 1); range.Known() && number <= range.last; ++number) {
      const LoopRecord* record = m_data.Loop(number, external);
      if (record == nullptr || record->number != number) continue;
      NamedLoop loop;
      loop.number = number;
      loop.address = FormattedText(external ? own::kExternalLoopNumber : own::kLoopNumber, number);
      loop.name = NameOr(record->tag, loop.address);
      // Must stay in LoopValue order, because the enum value indexes this array, the record's
      // items and loop.items alike.
      const UINT itemNames[] = {own::kPvName, own::kSpName, own::kOutName};
      for (int item = kPv; item <= kOut; ++item) {
        // The fallback name is composed from loop.name, so that has to be set before this loop. A
        // loop with a fit tag but untagged items thus passes its own tag on to its PV, SP and OUT
        // names.
        loop.items[item] =
            NameOr(record->items[static_cast<std::size_t>(item)].tag, FormattedText(itemNames[item], W(loop.name)));
      }
      loops.push_back(loop);
    }
  }

  // Each kind of value has its own pass over the loops, which keeps equal kinds together in the
  // output; merging the passes would interleave them.
  void ValueRows() {
    const CString pv = GenerationText(shared::kGroupPv);
    for (const Named& c : m_channels) {
      Twice(pv, c.name, c.address, FormattedText(shared::kPvDescription, c.number), DATATYPE_DOUBLE, 0, 1);
    }
    for (const NamedLoop& l : m_internal) {
      Twice(pv, l.name, l.address, FormattedText(own::kInternalPvDescription, l.number), DATATYPE_DOUBLE, 0, 1);
    }
    EachInternal([&](const NamedLoop& l) {
      Twice(pv, l.items[kSp], l.ItemAddress(kSp), FormattedText(own::kSpDescription, W(l.address)), DATATYPE_DOUBLE, 1,
            1);
    });
    EachInternal([&](const NamedLoop& l) {
      // One set point for each PID number, besides the current one above. Three internal loops
      // give 24 of these, added as 48 entries.
      for (int p = 1; p <= kPidNumbers; ++p) {
        Twice(pv, FormattedText(own::kNumberedName, W(l.items[kSp]), p),
              FormattedText(own::kNumberedAddress, W(l.ItemAddress(kSp)), p),
              FormattedText(own::kPidSetpointDescription, p, W(l.address)), DATATYPE_DOUBLE, 1, 1);
      }
    });
    EachInternal([&](const NamedLoop& l) {
      Twice(pv, FormattedText(own::kNumName, W(l.items[kSp])), FormattedText(own::kNumAddress, W(l.ItemAddress(kSp))),
            FormattedText(own::kSpNumDescription, W(l.address)), DATATYPE_SHORT, 1, 1);
    });
    EachInternal([&](const NamedLoop& l) {
      Twice(pv, l.items[kOut], l.ItemAddress(kOut), FormattedText(own::kOutDescription, W(l.address)), DATATYPE_DOUBLE,
            1, 1);
    });
    // External loops get access 0 for SP and OUT, where internal loops get 1, and they have no
    // numbered set points and no set-point number entry.
    for (const NamedLoop& l : m_external) {
      Twice(pv, l.name, l.address, FormattedText(own::kExternalPvDescription, l.number), DATATYPE_DOUBLE, 0, 1);
      Twice(pv, l.items[kSp], l.ItemAddress(kSp), FormattedText(own::kSpDescription, W(l.address)), DATATYPE_DOUBLE, 0,
            1);
      Twice(pv, l.items[kOut], l.ItemAddress(kOut), FormattedText(own::kOutDescription, W(l.address)), DATATYPE_DOUBLE,
            0, 1);
    }
  }

  void AlarmRows() {
    const CString alarms = GenerationText(shared::kGroupAlarms);
    // The alarm summary and each alarm: channels, then internal, then external loops.
    for (const Named& c : m_channels) {
      Twice(alarms, FormattedText(shared::kAlarmName, W(c.name)), FormattedText(shared::kAlarmAddress, W(c.address)),
            FormattedText(shared::kAlarmDescription, c.number), DATATYPE_DWORD, 0, 1);
    }
    EachLoop([&](const NamedLoop& l) {
      Twice(alarms, FormattedText(shared::kAlarmName, W(l.name)), FormattedText(shared::kAlarmAddress, W(l.address)),
            FormattedText(own::kLoopAlarmDescription, W(l.address)), DATATYPE_DWORD, 0, 1);
    });
    for (const Named& c : m_channels) {
      for (int k = 1; k <= kLevels; ++k) {
        Twice(alarms, FormattedText(shared::kLevelName, W(c.name), k),
              FormattedText(shared::kLevelAddress, W(c.address), k),
              FormattedText(shared::kLevelDescription, k, c.number), DATATYPE_SHORT, 0, 1);
      }
    }
    EachLoop([&](const NamedLoop& l) {
      for (int k = 1; k <= kLevels; ++k) {
        Twice(alarms, FormattedText(shared::kLevelName, W(l.name), k),
              FormattedText(shared::kLevelAddress, W(l.address), k),
              FormattedText(own::kLoopLevelDescription, k, W(l.address)), DATATYPE_SHORT, 0, 1);
      }
    });
    for (const Named& c : m_channels) {
      for (int k = 1; k <= kLevels; ++k) {
        Twice(alarms, FormattedText(shared::kSetpointName, W(c.name), k),
              FormattedText(shared::kSetpointAddress, W(c.address), k),
              FormattedText(shared::kSetpointDescription, k, c.number), DATATYPE_DOUBLE, 1, 1);
      }
    }
    // Alarm set points exist here for channels and internal loops, not for external ones. Each
    // internal loop gets 4 levels with one plain and 8 PID-numbered set points, 36 in all, added
    // as 72 entries.
    EachInternal([&](const NamedLoop& l) {
      for (int k = 1; k <= kLevels; ++k) {
        // Kept in named strings because the numbered variants below extend both the name and the
        // address.
        const CString name = FormattedText(shared::kSetpointName, W(l.name), k);
        const CString address = FormattedText(shared::kSetpointAddress, W(l.address), k);
        Twice(alarms, name, address, FormattedText(own::kLoopSetpointDescription, k, W(l.address)), DATATYPE_DOUBLE, 1,
              1);
        for (int p = 1; p <= kPidNumbers; ++p) {
          Twice(alarms, FormattedText(own::kNumberedName, W(name), p),
                FormattedText(own::kNumberedAddress, W(address), p),
                FormattedText(own::kPidAlarmSetpointDescription, p, W(l.address)), DATATYPE_DOUBLE, 1, 1);
        }
      }
    });
  }

  // The units, scales, tags, statuses and precisions.
  void ItemRows() {
    // The last argument asks for an entry of the loop itself. Only the tags row sets it, since a
    // loop record has its own tag but keeps unit and status per PV, SP and OUT.
    LoopItems(shared::kGroupUnits, shared::kUnitName, shared::kUnitAddress, shared::kUnitDescription,
              own::kLoopUnitDescription, false);
    WholeRow(shared::kGroupScales, shared::kScaleHiName, shared::kScaleHiAddress, shared::kScaleHiDescription,
             own::kLoopScaleHiDescription, DATATYPE_DOUBLE, 1);
    WholeRow(shared::kGroupScales, shared::kScaleLoName, shared::kScaleLoAddress, shared::kScaleLoDescription,
             own::kLoopScaleLoDescription, DATATYPE_DOUBLE, 1);
    LoopItems(shared::kGroupTags, shared::kTagName, shared::kTagAddress, shared::kTagDescription,
              own::kLoopTagDescription, true);
    LoopItems(shared::kGroupStatus, shared::kStatusName, shared::kStatusAddress, shared::kStatusDescription,
              own::kLoopStatusDescription, false);
    WholeRow(shared::kGroupPrecision, shared::kPrecisionName, shared::kPrecisionAddress, shared::kPrecisionDescription,
             own::kLoopPrecisionDescription, DATATYPE_SHORT, 0);
  }

  // A row of the channels and of the loops' PV, SP and OUT (the loop's own first, where `loop`).
  void LoopItems(UINT group, UINT name, UINT address, UINT description, UINT loopDescription, bool loop) {
    const CString groupText = GenerationText(group);
    for (const Named& c : m_channels) {
      Twice(groupText, FormattedText(name, W(c.name)), FormattedText(address, W(c.address)),
            FormattedText(description, c.number), DATATYPE_STRING, 0, 0);
    }
    EachLoop([&](const NamedLoop& l) {
      if (loop) {
        Twice(groupText, FormattedText(name, W(l.name)), FormattedText(address, W(l.address)),
              FormattedText(loopDescription, W(l.address)), DATATYPE_STRING, 0, 0);
      }
      // With the loop's own entry this makes four entries per loop in the tags row and three in
      // the units and status rows, each added twice.
      for (int item = kPv; item <= kOut; ++item) {
        const CString itemAddress = l.ItemAddress(item);
        Twice(groupText, FormattedText(name, W(l.items[item])), FormattedText(address, W(itemAddress)),
              FormattedText(loopDescription, W(itemAddress)), DATATYPE_STRING, 0, 0);
      }
    });
  }

  // A row of the channels and the loops themselves.
  void WholeRow(UINT group, UINT name, UINT address, UINT description, UINT loopDescription, DATATYPE type,
                DWORD respect) {
    // Unlike LoopItems, this makes one entry per loop and none for its PV, SP and OUT, and the
    // caller chooses the data type and the respect value.
    const CString groupText = GenerationText(group);
    for (const Named& c : m_channels) {
      Twice(groupText, FormattedText(name, W(c.name)), FormattedText(address, W(c.address)),
            FormattedText(description, c.number), type, 0, respect);
    }
    EachLoop([&](const NamedLoop& l) {
      Twice(groupText, FormattedText(name, W(l.name)), FormattedText(address, W(l.address)),
            FormattedText(loopDescription, W(l.address)), type, 0, respect);
    });
  }

  void PidRows() {
    const CString group = GenerationText(own::kGroupPid);
    const struct {
      UINT name, address, description;
    } rows[] = {{own::kPName, own::kPAddress, own::kPDescription},
                {own::kIName, own::kIAddress, own::kIDescription},
                {own::kDName, own::kDAddress, own::kDDescription}};
    for (const auto& row : rows) {
      EachInternal([&](const NamedLoop& l) {
        const CString name = FormattedText(row.name, W(FormattedText(own::kPidName, W(l.name))));
        const CString address = FormattedText(row.address, W(FormattedText(own::kPidAddress, W(l.address))));
        Twice(group, name, address, FormattedText(row.description, W(l.address)), DATATYPE_DOUBLE, 1, 1);
        for (int p = 1; p <= kPidNumbers; ++p) {
          Twice(group, FormattedText(own::kNumberedName, W(name), p),
                FormattedText(own::kNumberedAddress, W(address), p),
                FormattedText(own::kPidParamDescription, p, W(l.address)), DATATYPE_DOUBLE, 1, 1);
        }
      });
    }
    // The current PID number has access 0, whereas the current SP number in ValueRows has access
    // 1.
    EachInternal([&](const NamedLoop& l) {
      Twice(group, FormattedText(own::kNumName, W(FormattedText(own::kPidName, W(l.name)))),
            FormattedText(own::kNumAddress, W(FormattedText(own::kPidAddress, W(l.address)))),
            FormattedText(own::kPidNumDescription, W(l.address)), DATATYPE_SHORT, 0, 1);
    });
  }

  // Points are generated for the units the device reported present in status.units; the reported
  // on and off states play no part.
  void Digital() {
    const DigitalStatus& status = m_data.digital;
    const auto units = [&](UINT group, UINT name, UINT description, DWORD access) {
      for (int unit = 0; unit < 3; ++unit) {
        // Bits 0 to 2 stand for the main and the two extension units. Point numbers carry the unit
        // in the hundreds: with bits 0 and 2 set, the points are 1 to 6 and 201 to 206.
        if ((status.units >> unit & 1) == 0) continue;
        for (int point = 1; point <= kUnitPoints; ++point) Point(group, name, description, unit * 100 + point, access);
      }
    };
    // Bit 4 is the relay module; without it both relay loops end before their first pass.
    const bool relays = (status.units & 0x10) != 0;
    units(own::kGroupDigitalInputs, own::kDigitalInput, own::kDigitalInputDescription, 0);
    for (int n = 1; relays && n <= kRelayPoints; ++n) {
      Point(own::kGroupDigitalInputs, own::kRelayInput, own::kRelayInputDescription, n, 0);
    }
    units(own::kGroupDigitalOutputs, own::kDigitalOutput, own::kDigitalOutputDescription, 1);
    for (int n = 1; relays && n <= kRelayPoints; ++n) {
      Point(own::kGroupDigitalOutputs, own::kRelayOutput, own::kRelayOutputDescription, n, 1);
    }
    // The number of switches comes from the caller, not from the device's data; zero gives no
    // entries.
    for (int n = 1; n <= m_switches; ++n) Point(own::kGroupSwitches, own::kSwitch, own::kSwitchDescription, n, 1);
  }

  // The formatted text serves as both name and address, so the recorder's tags never affect
  // digital points. They are added once, in their group, without the top-level copy Twice makes.
  void Point(UINT group, UINT name, UINT description, int number, DWORD access) {
    const CString text = FormattedText(name, number);
    Add(GenerationText(group), text, text, FormattedText(description, number), DATATYPE_BOOLEAN, access, 0);
  }

  // These entries have an empty group, which puts them at the device's top level. An address of 0
  // tells Device to use the name text as the address too.
  void DeviceItems() {
    Device(shared::kDate, 0, shared::kDateDescription, DATATYPE_STRING, 0, 1);
    Device(shared::kTime, 0, shared::kTimeDescription, DATATYPE_STRING, 0, 0);
    Device(shared::kModel, 0, shared::kModelDescription, DATATYPE_STRING, 0, 0);
    Device(shared::kHostname, 0, shared::kHostnameDescription, DATATYPE_STRING, 0, 1);
    Device(shared::kIp, 0, shared::kIpDescription, DATATYPE_STRING, 0, 1);
    Device(shared::kSerialNumber, 0, shared::kSerialNumberDescription, DATATYPE_STRING, 0, 1);
    Device(shared::kChHighName, shared::kChHighAddress, shared::kChHighDescription, DATATYPE_SHORT, 0, 1);
    Device(shared::kChLowName, shared::kChLowAddress, shared::kChLowDescription, DATATYPE_SHORT, 0, 1);
    Device(own::kLpHighName, own::kLpHighAddress, own::kLpHighDescription, DATATYPE_SHORT, 0, 1);
    Device(own::kLpLowName, own::kLpLowAddress, own::kLpLowDescription, DATATYPE_SHORT, 0, 1);
    Device(own::kLpeHighName, own::kLpeHighAddress, own::kLpeHighDescription, DATATYPE_SHORT, 0, 1);
    Device(own::kLpeLowName, own::kLpeLowAddress, own::kLpeLowDescription, DATATYPE_SHORT, 0, 1);
    // Math channel limits, math control and communication data are listed only when the device
    // reported the math option.
    if (m_data.mathOption) {
      Device(shared::kChaHighName, shared::kChaHighAddress, shared::kChaHighDescription, DATATYPE_SHORT, 0, 1);
      Device(shared::kChaLowName, shared::kChaLowAddress, shared::kChaLowDescription, DATATYPE_SHORT, 0, 1);
      Device(shared::kMathControl, 0, shared::kMathControlDescription, DATATYPE_SHORT, 1, 1);
      CommData();
    }
    // Run, remote, mode and ramp-rate entries exist for internal loops only. Their names follow
    // the loop's name, which may be its tag, while the addresses follow its number.
    for (const NamedLoop& l : m_internal) {
      const struct {
        UINT name, address, description;
        DATATYPE type;
      } controls[] = {{own::kRunName, own::kRunAddress, own::kRunDescription, DATATYPE_BOOLEAN},
                      {own::kRemoteName, own::kRemoteAddress, own::kRemoteDescription, DATATYPE_BOOLEAN},
                      {own::kModeName, own::kModeAddress, own::kModeDescription, DATATYPE_SHORT},
                      {own::kRurName, own::kRurAddress, own::kRurDescription, DATATYPE_DOUBLE},
                      {own::kRdrName, own::kRdrAddress, own::kRdrDescription, DATATYPE_DOUBLE}};
      for (const auto& control : controls) {
        Add(CString(), FormattedText(control.name, W(l.name)), FormattedText(control.address, W(l.address)),
            FormattedText(control.description, l.number), control.type, 1, 1);
      }
    }
    Device(shared::kAlarmReset, 0, shared::kAlarmResetDescription, DATATYPE_BOOLEAN, 1, 1);
    Device(shared::kAdmin, 0, shared::kAdminDescription, DATATYPE_BOOLEAN, 0, 1);
    Device(shared::kPreScreen, 0, shared::kPreScreenDescription, DATATYPE_BOOLEAN, 1, 1);
    Device(shared::kCommand, 0, shared::kCommandDescription, DATATYPE_STRING, 1, 0);
    Device(shared::kReset, 0, shared::kResetDescription, DATATYPE_BOOLEAN, 1, 0);
    Device(shared::kSetTime, 0, shared::kSetTimeDescription, DATATYPE_BOOLEAN, 1, 1);
  }

  // One item of each math channel from the first to the end of the channel range.
  void CommData() {
    // Also covers an unknown math range, whose first is -1, and guarantees that the datum number
    // below starts at 1 or higher.
    if (m_data.math.first <= kMathBase) return;
    const int high = std::max(m_data.measuring.last, m_data.math.last);
    // With math channels 31 to 42 and measuring channels up to 20, this gives data 1 to 12. Unlike
    // Number, it does not look at the channel records, so a channel no reply named gets its item
    // as well.
    for (int m = m_data.math.first; m <= high; ++m) {
      const CString name = FormattedText(shared::kCommData, m - kMathBase);
      Add(CString(), name, name, FormattedText(shared::kCommDataDescription, m), DATATYPE_FLOAT, 1, 1);
    }
  }

  void Device(UINT name, UINT address, UINT description, DATATYPE type, DWORD access, DWORD respect) {
    const CString nameText = GenerationText(name);
    Add(CString(), nameText, address != 0 ? GenerationText(address) : nameText, GenerationText(description), type,
        access, respect);
  }

  void Add(const CString& group, const CString& name, const CString& address, const CString& description, DATATYPE type,
           DWORD access, DWORD respect) {
    // The one place where entries reach the builder; every row above ends here.
    m_builder.Add(recorder::GeneratedEntry(group, name, address, description, type, access, respect));
  }
  // Once in its group, once at the device's top level.
  void Twice(const CString& group, const CString& name, const CString& address, const CString& description,
             DATATYPE type, DWORD access, DWORD respect) {
    // Both entries share name and address and differ in the group alone, so the two tags read the
    // same item.
    Add(group, name, address, description, type, access, respect);
    Add(CString(), name, address, description, type, access, respect);
  }

  template <class Each>
  void EachInternal(const Each& each) {
    for (const NamedLoop& l : m_internal) each(l);
  }
  template <class Each>
  void EachLoop(const Each& each) {
    // Internal loops always come before external ones, an order the alarm and item rows take from
    // here.
    for (const NamedLoop& l : m_internal) each(l);
    for (const NamedLoop& l : m_external) each(l);
  }

  // The channel counterpart of NamedLoop. Member bodies above may use it before this point, but it
  // must stay ahead of m_channels, whose type names it.
  struct Named {
    int number = 0;
    CString address;
    CString name;
  };

  const DeviceData& m_data;
  const int m_switches;
  const bool m_byTag;
  kit::TagBuilder& m_builder;
  // Filled by Number in ascending channel or loop order and only read afterwards.
  std::vector<Named> m_channels;
  std::vector<NamedLoop> m_internal, m_external;
};

}  // namespace

// The data should already hold the start-up replies, as nothing is read from the device here. With
// no channels or loops known, the device items and the caller's switches are still generated.
void GenerateCxTags(const DeviceData& data, int switches, int namingMode, kit::TagBuilder& builder) {
  Generator(data, switches, namingMode, builder).Run();
}

}  // namespace nx::yokogawa::yk_cx_eth
