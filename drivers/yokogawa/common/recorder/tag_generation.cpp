/*
 * Builds the tag list from the recorder's configuration in one run. The channels are collected and
 * named first; every channel row then walks those two lists and takes its names from the shared
 * map, and the device's own items follow. Texts come from string ids, formatted with the channel's
 * name or number, and each finished entry goes to the caller's builder. Naming can also write to
 * the configuration, so the caller's copy may differ after a run.
 */
#include "drivers/yokogawa/common/recorder/tag_generation.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include "drivers/yokogawa/common/recorder/generation_strings.h"
#include "drivers/yokogawa/common/recorder/generation_text.h"
#include "drivers/yokogawa/common/recorder/recorder_strings.h"

namespace nx::yokogawa::recorder {
namespace {

namespace ids = gen_strings;

// The DX's tag names are looked at to this many characters.
constexpr std::size_t kTagNameCharacters = 17;
// The DXP's tag names are tested on their first characters only.
constexpr std::size_t kDxpTestedCharacters = 4;
// Channels whose value tags carry their range as scaling data.
constexpr int kHighestScaledChannel = 30;
constexpr int kMessages = 100;
constexpr int kBatchMessages = 10;
constexpr int kLevels = 4;

// A tag name fit to name its channel, as the family tests it (rewritten where the DX does).
bool FitName(RecorderFamily family, int namingMode, std::string& name) {
  // This branch comes before the naming mode is looked at, so the DXP tests names the same way in
  // both tag modes. An unfit character from the fifth on passes and stays in the name.
  if (family == RecorderFamily::Dxp) {
    const std::string_view tested = std::string_view(name).substr(0, kDxpTestedCharacters);
    return !name.empty() && name.front() != '_' && std::ranges::all_of(tested, IsNameCharacter);
  }
  // The enhanced mode neither shortens the name nor tests its other characters: "A.B@1" becomes
  // "A_B_1", and blanks stay. A leading period or at sign turns into an underscore and so makes
  // the name unfit.
  if (namingMode == kNameByTagEnhanced) {
    std::ranges::replace_if(
        name, [](char c) { return c == '.' || c == '@'; }, '_');
    return !name.empty() && name.front() != '_';
  }
  // The work is done on a copy, so a name that fails is left as it was. "PUMP 1" is rewritten to
  // "PUMP_1", while a leading blank becomes a leading underscore and is refused.
  std::string rewritten = name.substr(0, kTagNameCharacters);
  std::ranges::replace(rewritten, ' ', '_');
  if (rewritten.empty() || rewritten.front() == '_' || !std::ranges::all_of(rewritten, IsNameCharacter)) return false;
  name = std::move(rewritten);
  return true;
}

// One pass of a row over the channels; `levels` makes levels 1 to 4 of each channel.
struct ChannelRow {
  // The four UINT members are string ids. The name's format receives the channel's name, the
  // address's format the channel's number text and the description's the bare number.
  UINT group;
  UINT name;
  UINT address;
  UINT description;
  DATATYPE type;
  DWORD respect;
  // When set, the formats receive the level as a further argument, so their strings must have a
  // place for it.
  bool levels = false;
};

// Good for one run: the loops are only ever appended to, so a second Run on the same object would
// visit each channel twice.
class Generator {
 public:
  Generator(RecorderFamily family, RecorderConfiguration& config, int namingMode, kit::TagBuilder& builder)
      : m_family(family), m_config(config), m_mode(namingMode), m_builder(builder) {}

  // NameChannels has to come first, because the channel rows walk the loops and read the names
  // that it fills in.
  void Run() {
    NameChannels();
    ChannelRows();
    DeviceItems();
  }

 private:
  using Loop = std::vector<int>;

  bool Dx() const { return m_family == RecorderFamily::Dx; }

  // Loop A: the measuring channels and the math channels past them; loop B: the expandable
  // inputs that are on. Each only where the record is the channel's own.
  void NameChannels() {
    const int low = m_config.measuring.low;
    // One walk covers both ranges, and the gap between them drops out through Known: measuring
    // channels 1 to 20 and math channels 31 to 60 are walked as 1 to 60. Without a lowest
    // measuring channel loop A stays empty, math channels included.
    const int high = std::max(m_config.measuring.high, m_config.math.high);
    for (int channel = std::max(low, 0); low != kNoChannel && channel <= high; ++channel) {
      if (m_config.Known(channel)) m_loopA.push_back(channel);
    }
    if (Dx() && m_config.external.low != kNoChannel) {
      for (int channel = m_config.external.low; channel <= m_config.external.high; ++channel) {
        // An input that is switched off stays out of loop B and so gets none of that loop's tags.
        if (m_config.Known(channel) && !m_config.channels[static_cast<std::size_t>(channel)].inputOff) {
          m_loopB.push_back(channel);
        }
      }
    }
    // Each name is settled once and reused by all rows, so a channel's tags agree with each other
    // even though naming may rewrite the stored tag.
    for (const Loop* loop : {&m_loopA, &m_loopB}) {
      for (const int channel : *loop) m_names[channel] = ChannelName(m_family, m_config, channel, m_mode);
    }
  }

  void ChannelRows() {
    // The value tag is built here and not by Row because its access depends on the loop, 0 in loop
    // A and 1 in loop B, and because some entries carry scaling. The scaling must be set before
    // Twice, which copies the entry.
    Pass([this](int channel, bool loopB) {
      GeneratedTagEntry entry = Entry(ids::kGroupPv, m_names[channel], Address(channel),
                                      FormattedText(ids::kPvDescription, channel), DATATYPE_DOUBLE, loopB ? 1 : 0, 1);
      // Channel 30 still carries its range, channel 31 does not.
      if (Dx() && !loopB && channel <= kHighestScaledChannel) CarryScaling(entry, channel);
      Twice(std::move(entry));
    });
    Row({ids::kGroupAlarms, ids::kAlarmName, ids::kAlarmAddress, ids::kAlarmDescription, DATATYPE_SHORT, 1});
    Row({ids::kGroupAlarms, ids::kLevelName, ids::kLevelAddress, ids::kLevelDescription, DATATYPE_SHORT, 1, true}, 0);
    Row({ids::kGroupAlarms, ids::kSetpointName, ids::kSetpointAddress, ids::kSetpointDescription, DATATYPE_DOUBLE, 1,
         true},
        1);
    if (Dx()) AlarmTypes();
    Row({ids::kGroupUnits, ids::kUnitName, ids::kUnitAddress, ids::kUnitDescription, DATATYPE_STRING, 0});
    Row({ids::kGroupScales, ids::kScaleHiName, ids::kScaleHiAddress, ids::kScaleHiDescription, DATATYPE_DOUBLE, 1});
    Row({ids::kGroupScales, ids::kScaleLoName, ids::kScaleLoAddress, ids::kScaleLoDescription, DATATYPE_DOUBLE, 1});
    Row({ids::kGroupTags, ids::kTagName, ids::kTagAddress, ids::kTagDescription, DATATYPE_STRING, 0});
    Row({ids::kGroupStatus, ids::kStatusName, ids::kStatusAddress, ids::kStatusDescription, DATATYPE_STRING, 0});
    Row({ids::kGroupPrecision, ids::kPrecisionName, ids::kPrecisionAddress, ids::kPrecisionDescription, DATATYPE_SHORT,
         0});
  }

  // A row of read-only tags (access 0) or of setpoints (1).
  void Row(const ChannelRow& row, DWORD access = 0) {
    // The lambda captures the row by reference, which holds because Pass calls it before returning
    // and does not keep it.
    Pass([&](int channel, bool) {
      const CString& name = m_names[channel];
      const CString address = Address(channel);
      if (!row.levels) {
        Twice(Entry(row.group, FormattedText(row.name, static_cast<const WCHAR*>(name)),
                    FormattedText(row.address, static_cast<const WCHAR*>(address)),
                    FormattedText(row.description, channel), row.type, access, row.respect));
        return;
      }
      // The name and address take the level last, but the description takes it before the channel.
      // The strings' placeholders must follow these orders.
      for (int level = 1; level <= kLevels; ++level) {
        Twice(Entry(row.group, FormattedText(row.name, static_cast<const WCHAR*>(name), level),
                    FormattedText(row.address, static_cast<const WCHAR*>(address), level),
                    FormattedText(row.description, level, channel), row.type, access, row.respect));
      }
    });
  }

  // Per channel the four numeric alarm types, then the four texts.
  void AlarmTypes() {
    // Each channel gets 16 entries here: two kinds, four levels, and each of those both in its
    // group and at the top level.
    Pass([&](int channel, bool) {
      for (const auto& [kind, description, type] :
           {std::tuple{ids::kAlarmTypeNumber, ids::kAlarmTypeNumberDescription, DATATYPE_SHORT},
            std::tuple{ids::kAlarmTypeText, ids::kAlarmTypeTextDescription, DATATYPE_STRING}}) {
        // The same kind text goes into the name and the address, so the two differ between the
        // numeric and the text item in the same way.
        const CString kindText = GenerationText(kind);
        for (int level = 1; level <= kLevels; ++level) {
          Twice(Entry(ids::kGroupAlarms,
                      FormattedText(ids::kAlarmTypeName, static_cast<const WCHAR*>(m_names[channel]), level,
                                    static_cast<const WCHAR*>(kindText)),
                      FormattedText(ids::kAlarmTypeAddress, static_cast<const WCHAR*>(Address(channel)), level,
                                    static_cast<const WCHAR*>(kindText)),
                      FormattedText(description, level, channel), type, 0, 1));
        }
      }
    });
  }

  // Loop A, then loop B.
  void Pass(const std::function<void(int, bool)>& each) {
    for (const int channel : m_loopA) each(channel, false);
    for (const int channel : m_loopB) each(channel, true);
  }

  void DeviceItems() {
    // A 0 in the second place means that the name is also the address. The last two numbers are
    // the access and the respect value.
    Device(ids::kDate, 0, ids::kDateDescription, DATATYPE_STRING, 0, 1);
    Device(ids::kTime, 0, ids::kTimeDescription, DATATYPE_STRING, 0, 0);
    Device(ids::kModel, 0, ids::kModelDescription, DATATYPE_STRING, 0, 0);
    Device(ids::kHostname, 0, ids::kHostnameDescription, DATATYPE_STRING, 0, 1);
    Device(ids::kIp, 0, ids::kIpDescription, DATATYPE_STRING, 0, 1);
    Device(ids::kSerialNumber, 0, ids::kSerialNumberDescription, DATATYPE_STRING, 0, 1);
    Device(ids::kChHighName, ids::kChHighAddress, ids::kChHighDescription, DATATYPE_SHORT, 0, 1);
    Device(ids::kChLowName, ids::kChLowAddress, ids::kChLowDescription, DATATYPE_SHORT, 0, 1);
    // Without the math option the math limits, the math control and the communication data are all
    // left out.
    if (m_config.mathOption) {
      Device(ids::kChaHighName, ids::kChaHighAddress, ids::kChaHighDescription, DATATYPE_SHORT, 0, 1);
      Device(ids::kChaLowName, ids::kChaLowAddress, ids::kChaLowDescription, DATATYPE_SHORT, 0, 1);
      Device(ids::kMathControl, 0, ids::kMathControlDescription, DATATYPE_SHORT, 1, 1);
      CommData();
    }
    if (Dx() && m_config.expandable) {
      Device(ids::kCheHighName, ids::kCheHighAddress, ids::kCheHighDescription, DATATYPE_SHORT, 0, 1);
      Device(ids::kCheLowName, ids::kCheLowAddress, ids::kCheLowDescription, DATATYPE_SHORT, 0, 1);
    }
    if (Dx() && m_config.Large()) Messages();
    Device(ids::kAlarmReset, 0, ids::kAlarmResetDescription, DATATYPE_BOOLEAN, 1, 1);
    Device(ids::kAdmin, 0, ids::kAdminDescription, DATATYPE_BOOLEAN, 0, 1);
    Device(ids::kPreScreen, 0, ids::kPreScreenDescription, DATATYPE_BOOLEAN, 1, 1);
    Device(ids::kCommand, 0, ids::kCommandDescription, DATATYPE_STRING, 1, 0);
    Device(ids::kReset, 0, ids::kResetDescription, DATATYPE_BOOLEAN, 1, 0);
    if (Dx()) {
      Device(ids::kOpmodeNormal, 0, ids::kOpmodeNormalDescription, DATATYPE_BOOLEAN, 1, 0);
      Device(ids::kOpmodeFreeze, 0, ids::kOpmodeFreezeDescription, DATATYPE_BOOLEAN, 1, 0);
      Device(ids::kOpmodeClear, 0, ids::kOpmodeClearDescription, DATATYPE_BOOLEAN, 1, 0);
    }
    Device(ids::kSetTime, 0, ids::kSetTimeDescription, DATATYPE_BOOLEAN, 1, 1);
  }

  // One item of each math channel: its communication data, numbered from the first math
  // channel's base (100 on the DX1000 and DX2000, else 30), where the math channels lie past it.
  void CommData() {
    // CommDataItems counts its start-up reads from the same two bases, so a change to either
    // number concerns both places.
    const int base = Dx() && m_config.Large() ? 100 : 30;
    // A math range that starts at or below the base would give item numbers of 0 or less, so it
    // gets no items. With base 100, channels 101 to 160 become items 1 to 60; with base 30,
    // channels 31 to 60 become 1 to 30.
    if (m_config.math.low <= base) return;
    const int high = std::max(m_config.measuring.high, m_config.math.high);
    for (int n = m_config.math.low; n <= high; ++n) {
      const CString name = FormattedText(ids::kCommData, n - base);
      // Added once, with an empty group, so the item appears at the top level only. The name
      // carries the item number, the description the channel number.
      m_builder.Add(Entry(CString(), name, name, FormattedText(ids::kCommDataDescription, n), DATATYPE_FLOAT, 1, 1));
    }
  }

  // The messages of the DX1000 and DX2000: 100 set and write messages, and the batch messages of
  // each group (10 groups on the DX1000, 36 on the DX2000).
  void Messages() {
    // Messages are added once each, in their group only, unlike the channel tags that go through
    // Twice.
    const CString group = GenerationText(ids::kGroupMessages);
    for (int n = 1; n <= kMessages; ++n) {
      const CString name = FormattedText(ids::kSetMessage, n);
      m_builder.Add(Entry(group, name, name, FormattedText(ids::kSetMessageDescription, n), DATATYPE_STRING, 1, 1));
    }
    for (int n = 1; n <= kMessages; ++n) {
      const CString name = FormattedText(ids::kWriteMessage, n);
      m_builder.Add(Entry(group, name, name, FormattedText(ids::kWriteMessageDescription, n), DATATYPE_SHORT, 1, 1));
    }
    // With 10 batch messages a group, the DX2000 gets 360 of them and other models 100, on top of
    // the 200 set and write messages.
    const int groups = m_config.modelCode == kCodeDx2000 ? 36 : 10;
    for (int g = 1; g <= groups; ++g) {
      for (int n = 1; n <= kBatchMessages; ++n) {
        const CString address = FormattedText(ids::kBatchMessage, g, n);
        CString name = address;
        // Only the name loses its periods; the address keeps them.
        name.Replace(u'.', u'_');
        m_builder.Add(
            Entry(group, name, address, FormattedText(ids::kBatchMessageDescription, n, g), DATATYPE_STRING, 1, 1));
      }
    }
  }

  // An item of the device's top level; its address is its name unless it has its own.
  void Device(UINT name, UINT address, UINT description, DATATYPE type, DWORD access, DWORD respect) {
    // The test for 0 comes before the text is loaded, so 0 is not looked up as a string id.
    const CString nameText = GenerationText(name);
    m_builder.Add(Entry(CString(), nameText, address != 0 ? GenerationText(address) : nameText,
                        GenerationText(description), type, access, respect));
  }

  // Loads the group's text and passes it on to the overload below; callers that already hold the
  // text, or want an empty group, use that one directly.
  GeneratedTagEntry Entry(UINT group, const CString& name, const CString& address, const CString& description,
                          DATATYPE type, DWORD access, DWORD respect) const {
    return Entry(GenerationText(group), name, address, description, type, access, respect);
  }
  static GeneratedTagEntry Entry(const CString& group, const CString& name, const CString& address,
                                 const CString& description, DATATYPE type, DWORD access, DWORD respect) {
    return GeneratedEntry(group, name, address, description, type, access, respect);
  }

  // The channel's range and unit go with its value tag. The value the driver delivers is the
  // engineering value already, so the scaling stays off: the figures are for the client to see.
  void CarryScaling(GeneratedTagEntry& entry, int channel) const {
    // The index is not checked here. The one caller passes channels of loop A, which have already
    // passed Known.
    const ChannelRecord& record = m_config.channels[static_cast<std::size_t>(channel)];
    entry.scaledDataType = DATATYPE_DOUBLE;
    entry.scaledLow = record.lowScale;
    entry.scaledHigh = record.highScale;
    entry.rawLow = record.rawLow;
    entry.rawHigh = record.rawHigh;
    entry.units = WidenedText(record.unit);
  }

  // Once in its group, once at the device's top level.
  void Twice(GeneratedTagEntry entry) {
    // The first Add must receive the entry while its group path is still set, and the entry can be
    // moved only in the second, when it is no longer needed.
    m_builder.Add(entry);
    entry.groupPath = CString();
    m_builder.Add(std::move(entry));
  }

  static CString Address(int channel) { return FormattedText(ids::kChannelNumber, channel); }

  const RecorderFamily m_family;
  // Not const, because ChannelName may write a rewritten tag name back through it.
  RecorderConfiguration& m_config;
  const int m_mode;
  kit::TagBuilder& m_builder;
  Loop m_loopA, m_loopB;
  // Holds a name for every channel in either loop. Rows read it with operator[], which would
  // quietly insert an empty name for a channel that NameChannels had not seen.
  std::map<int, CString> m_names;
};

}  // namespace

// FitName works on a copy, so a refused name leaves the stored tag unchanged and the channel falls
// back to its number. For the DX an accepted name replaces the stored tag; in the kNameByTag mode
// this also cuts it to 17 characters.
CString ChannelName(RecorderFamily family, RecorderConfiguration& config, int channel, int namingMode) {
  if (namingMode != kNameByNumber && config.Known(channel)) {
    std::string& tag = config.channels[static_cast<std::size_t>(channel)].tag;
    std::string name = tag;
    if (FitName(family, namingMode, name)) {
      if (family == RecorderFamily::Dx) tag = name;
      return WidenedText(name);
    }
  }
  return FormattedText(gen_strings::kChannelNumber, channel);
}

void GenerateRecorderTags(RecorderFamily family, RecorderConfiguration& config, int namingMode,
                          kit::TagBuilder& builder) {
  // A new Generator for each call starts with empty loops and names, so repeated generations do
  // not mix. It holds references only, and config and builder outlive it here.
  Generator(family, config, namingMode, builder).Run();
}

CString GenerationFailureText(CDevice& device, int code) {
  CString name;
  device.GetQualifiedName(name);
  CString format;
  // Codes other than the three log-in ones share the general text.
  format.LoadString(code == 402   ? strings::kLoginNotAccepted
                    : code == 403 ? strings::kLoginFailed
                    : code == 404 ? strings::kNoMoreLogins
                                  : gen_strings::kRespondedWithError);
  CString text;
  // The name and the code are passed whichever format was chosen. A format must take them in this
  // order, and one without a place for the code simply leaves it out.
  text.Format(static_cast<const WCHAR*>(format), static_cast<const WCHAR*>(name), code);
  return text;
}

}  // namespace nx::yokogawa::recorder
