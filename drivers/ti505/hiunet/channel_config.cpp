/*
 * Converts the five settings structs of a channel between their binary record, their XML elements
 * and their summary lines. The binary side is a table of dwords for each struct, where a member's
 * place in the table is the record format. The XML side uses smaller tables for groups of
 * elements, and the load and save methods decide which groups apply. Several flags have no element
 * of their own and are told by whether a group is there, so loading and saving must keep the same
 * convention. The line helpers serve the channels and the HIU, the time-out helpers also the
 * network manager.
 */
#include "drivers/ti505/hiunet/channel_config.h"

#include <array>

#include "common/xml/xml_file.h"
#include "drivers/kit/settings/xml_elements.h"
#include "drivers/ti505/hiunet/strings.h"
#include "platform/text/compare.h"

namespace nx::ti505 {
namespace {

namespace strings = tiway_strings;
using kit::Absent;
using kit::Choices;
using kit::Field;
using kit::Member;
using kit::RecordKind;
using kit::Spelling;
using kit::XmlKind;
using kit::xml_elements::Child;
using kit::xml_elements::Mark;
using kit::xml_elements::Open;

// An XML load starts from the settings already held, so a member that the load does not assign
// keeps its value. The channels and the HIU use this rule.
constexpr kit::PropRules kKeepOnXml{.xmlStart = kit::LoadStart::Current, .inUse = kit::InUse::Ignore};
// Leaves the load start at the kit's own default. The adapter and the network manager use this
// rule.
constexpr kit::PropRules kBlankOnXml{.inUse = kit::InUse::Ignore};

// The position in the list becomes the dword's index in the record. Reordering the list, or
// inserting anywhere but at its end, changes what existing records mean.
template <class S, std::size_t N>
constexpr auto Words(const std::array<std::uint32_t S::*, N>& members) {
  // The array is filled in a loop because each field needs its own index: the first member gets
  // dword 0, the ninth dword 8.
  std::array<Field<S>, N> fields{};
  for (std::size_t i = 0; i < N; ++i) fields[i] = Member(members[i]).InRecord(RecordKind::Dword, static_cast<int>(i));
  return fields;
}

// An element of a group read from `defaults` when absent.
template <class S>
constexpr Field<S> Element(std::uint32_t S::*member, const WCHAR* name, XmlKind kind = XmlKind::Number) {
  // No record slot is given, so these fields work in XML only. An absent value comes from the
  // defaults object that the caller hands to ReadXml, which need not be the struct's own defaults.
  return Member(member).InXml(kind, nullptr, name).WhenAbsent(Absent::Default, Absent::Default);
}

// ---- texts ----

CString Loaded(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

void Line(CString& text, UINT id) { text += Loaded(id); }

// The resource string must hold one integer conversion, as the value is passed to Format as an
// int.
void Line(CString& text, UINT id, std::uint32_t value) {
  CString line;
  line.Format(Loaded(id), static_cast<int>(value));
  text += line;
}

// Both ids name resource strings, and the first must hold one string conversion.
void TextLine(CString& text, UINT id, UINT valueText) {
  CString line;
  // The value text goes in as a plain pointer because Format takes variable arguments. The
  // temporary that owns it lives until the end of this statement, so the pointer stays valid
  // during the call.
  line.Format(Loaded(id), static_cast<const WCHAR*>(Loaded(valueText)));
  text += line;
}

// ---- the line settings of channel A, channel B and the HIU ----

constexpr Spelling kModems[] = {{0, {u"Asynchronous"}}, {1, {u"Synchronous"}}};
constexpr Spelling kDuplexings[] = {{0, {u"Half Duplex"}}, {1, {u"Full Duplex"}}};
constexpr Spelling kEncodings[] = {{0, {u"NRZ"}}, {1, {u"NRZI"}}};
// The index in this list is the stored baud rate: 7 is 9600 and 11 is 115200. The summary's baud
// rate strings are looked up by the same index, so the order has to stay as it is.
constexpr std::array<const WCHAR*, kBaudRateCount> kBaudTexts = {
    u"110", u"150", u"300", u"600", u"1200", u"2400", u"4800", u"9600", u"19200", u"38400", u"57600", u"115200"};

// A marker without a value: its presence alone turns the dip switch choice on.
constexpr const WCHAR* kDipSwitches = u"UseDipSwitchSettings";
constexpr const WCHAR* kBaudRate = u"BaudRate";

// Modem operation, duplexing and encoding: absent ones read 0; unknown text reads 0, 0 and 1.
template <class S>
constexpr auto kLineFields = std::to_array<Field<S>>({
    Element(&S::modemOperation, u"ModemOperation", XmlKind::Choice).OneOf(Choices{kModems, 0}),
    Element(&S::duplexing, u"Duplexing", XmlKind::Choice).OneOf(Choices{kDuplexings, 0}),
    Element(&S::encoding, u"Encoding", XmlKind::Choice).OneOf(Choices{kEncodings, 1}),
});
template <class S>
constexpr kit::Schema<S> kLineSchema{kLineFields<S>, 0};
// Only the three members in kLineFields are taken from here. An absent encoding thus reads 0
// (NRZ), while an unknown encoding text reads 1 (NRZI). Spelling the zeros out keeps absent
// elements reading the same if the struct's defaults change.
template <class S>
constexpr S kAbsentLine{.modemOperation = 0, .duplexing = 0, .encoding = 0};

// The configuration element: the dip switch choice, else the line settings (a baud rate text
// outside the list leaves the rate as it is).
template <class S>
void ReadLine(IXmlFile* xml, void* element, const WCHAR* prefix, S& s) {
  // The marker wins over line settings that may stand beside it. They are not read, and the line
  // members of s stay as they were.
  if (Child(xml, element, prefix, kDipSwitches) != nullptr) {
    s.useDipSwitchSettings = 1;
    return;
  }
  s.useDipSwitchSettings = 0;
  kit::ReadXml(xml, element, prefix, kLineSchema<S>, kAbsentLine<S>, s);
  CString baud;
  if (!kit::xml_elements::ReadText(xml, element, prefix, kBaudRate, baud)) {
    // An absent rate goes back to the struct's default, index 7 (9600), unlike a text that is not
    // in the list.
    s.baudRate = S{}.baudRate;
    return;
  }
  // Turns the text into its index, so "19200" stores 8. Without a match nothing is assigned.
  for (std::uint32_t i = 0; i < kBaudRateCount; ++i) {
    if (text::CompareNoCase(static_cast<const WCHAR*>(baud), kBaudTexts[i]) == 0) s.baudRate = i;
  }
}

// Counterpart of ReadLine. A null element is reported as failure, which lets callers pass the
// result of Open straight in.
template <class S>
bool WriteLine(IXmlFile* xml, void* element, const WCHAR* prefix, const S& s) {
  if (element == nullptr) return false;
  // With dip switches on, only the marker is written. The line settings held at that time do not
  // reach the XML.
  if (s.useDipSwitchSettings != 0) return Mark(xml, element, prefix, kDipSwitches);
  if (!kit::WriteXml(xml, element, prefix, kLineSchema<S>, s, 0)) return false;
  // The range test keeps the lookup inside kBaudTexts. A rate of 12 or more writes no element and
  // still counts as success; the next load then finds no rate and takes 9600.
  return s.baudRate >= kBaudRateCount || xml->WriteElement(element, prefix, kBaudRate, true, kBaudTexts[s.baudRate]);
}

// Adds the line settings to the summary, or one line in their place when the dip switches decide.
template <class S>
void AppendLine(CString& text, const S& s) {
  if (s.useDipSwitchSettings != 0) {
    Line(text, strings::kSummaryDipSwitches);
    return;
  }
  // The value texts have consecutive string ids, so the setting is added to the first id. The
  // choice is reduced to 0 or 1 first, which keeps the id within its pair of texts.
  TextLine(text, strings::kSummaryModemOperation, strings::kModemOperations + (s.modemOperation != 0 ? 1 : 0));
  TextLine(text, strings::kSummaryDuplexing, strings::kDuplexings + (s.duplexing == 1 ? 1 : 0));
  TextLine(text, strings::kSummaryEncoding, strings::kEncodings + (s.encoding != 0 ? 1 : 0));
  // Relies on the baud rate strings having consecutive ids in the order of kBaudTexts: rate 7
  // loads the string at kBaudRates + 7.
  TextLine(text, strings::kSummaryBaudRate, strings::kBaudRates + s.baudRate);
}

// A time-out group: present, the values it holds (absent ones their defaults) and the
// default time-outs off; absent, the defaults and the default time-outs on.
template <class S>
void ReadTimeouts(IXmlFile* xml, void* group, const WCHAR* prefix, const kit::Schema<S>& schema, S& s) {
  // ReadXml is called for a null group as well, since that is how the defaults in S{} reach s.
  kit::ReadXml(xml, group, prefix, schema, S{}, s);
  s.useDefaultTimeouts = group == nullptr ? 1 : 0;
}

// Counterpart of ReadTimeouts.
template <class S>
bool WriteTimeouts(IXmlFile* xml, void* parent, const WCHAR* prefix, const WCHAR* name, const kit::Schema<S>& schema,
                   const S& s) {
  // Leaving the group out is how default time-outs are recorded, so writing nothing is a success.
  // Writing the group here would turn the flag off on the next load.
  if (s.useDefaultTimeouts != 0) return true;
  void* group = Open(xml, parent, prefix, name);
  return group != nullptr && kit::WriteXml(xml, group, prefix, schema, s, 0);
}

}  // namespace

// ---- adapter ----

namespace {

using A = TiwayAdapterSettings;

constexpr Spelling kHostConfigurations[] = {{kHostMhiu, {u"MHIU"}},
                                            {kHostHiu, {u"HIU"}},
                                            {kHostMhiuEha, {u"MHIU - EHA Mode"}},
                                            {kHostHiuEha, {u"HIU - EHA Mode"}}};
constexpr Spelling kMacroStorages[] = {{0, {u"Default"}}, {1, {u"16 KB"}}, {2, {u"24 KB"}}, {3, {u"Max. Available"}}};

// Unknown text and absent elements differ here: an unknown host configuration reads as MHIU - EHA
// Mode and an absent one as MHIU, an unknown macro storage as 3 and an absent one as 0. The
// adapter type has no XML part because the channel tells it by the TIWAY1 or UNILINK element. The
// two addresses have none because only the one that fits the mode is read or written, through
// AddressSchema.
constexpr auto kAdapterFields = std::to_array<Field<A>>({
    Member(&A::adapterType).InRecord(RecordKind::Dword, 0),
    Member(&A::hostConfiguration)
        .InRecord(RecordKind::Dword, 1)
        .InXml(XmlKind::Choice, nullptr, u"HostConfiguration")
        .OneOf(Choices{kHostConfigurations, kHostMhiuEha})
        .WhenAbsent(Absent::Default, Absent::Default),
    Member(&A::macroStorage)
        .InRecord(RecordKind::Dword, 2)
        .InXml(XmlKind::Choice, nullptr, u"MacroStorage")
        .OneOf(Choices{kMacroStorages, 3})
        .WhenAbsent(Absent::Default, Absent::Default),
    Member(&A::maximumSecondaryAddress).InRecord(RecordKind::Dword, 3),
    Member(&A::networkAddress).InRecord(RecordKind::Dword, 4),
});
constexpr kit::Schema<A> kAdapterSchema{kAdapterFields, CTiwayAdapterConfig::kVersion};

// The address of the mode: the maximum secondary address in the MHIU modes, else the
// adapter's own.
constexpr auto kMhiuAddress =
    std::to_array<Field<A>>({Element(&A::maximumSecondaryAddress, u"MaximumSecondaryAddress")});
constexpr auto kHiuAddress = std::to_array<Field<A>>({Element(&A::networkAddress, u"NetworkAddress")});
constexpr kit::Schema<A> kMhiuAddressSchema{kMhiuAddress, 0};
constexpr kit::Schema<A> kHiuAddressSchema{kHiuAddress, 0};

// The mode in s decides, so hostConfiguration must hold its final value before this is called.
// Configuration 2 (MHIU - EHA Mode) selects MaximumSecondaryAddress, configuration 1 (HIU) selects
// NetworkAddress.
const kit::Schema<A>& AddressSchema(const A& s) {
  return IsMhiuMode(s.hostConfiguration) ? kMhiuAddressSchema : kHiuAddressSchema;
}

}  // namespace

CTiwayAdapterConfig::CTiwayAdapterConfig(CTableObj* owner, const A& initial)
    : TiwayConfigMember(owner, kAdapterSchema, kBlankOnXml, initial) {}

// CTiwayChannelProp::Load calls this in place of Load when it finds the TIWAY1 mark, which carries
// no other adapter settings.
void CTiwayAdapterConfig::TakeLoadedAdapterType(std::uint32_t type) {
  Modify([type](A& s) { s.adapterType = type; });
}

// Reads only the address that belongs to the mode; when absent it becomes 254 in the MHIU modes
// and 1 in the HIU modes. The other address is not assigned here.
bool CTiwayAdapterConfig::LoadXmlPart(CXmlFile* xml, void* element, const WCHAR* prefix, A& settings) {
  kit::ReadXml(xml, element, prefix, AddressSchema(settings), A{}, settings);
  return true;
}

// Writes only the address in use, so the address of the other mode does not survive a save to XML
// and a load.
bool CTiwayAdapterConfig::SaveXmlPart(CXmlFile* xml, void* element, const WCHAR* prefix, const A& settings) {
  return kit::WriteXml(xml, element, prefix, AddressSchema(settings), settings, 0);
}

void CTiwayAdapterConfig::AppendSummaryPart(CString& text, const A& s) {
  Line(text, strings::kSummaryAdapter);
  // A type other than kAdapterTiway1 is shown as Unilink. For TIWAY1 the summary ends after the
  // type line, as the remaining lines describe the Unilink adapter.
  const bool unilink = s.adapterType != kAdapterTiway1;
  TextLine(text, strings::kSummaryAdapterType, strings::kAdapterTypes + (unilink ? 0 : 1));
  if (!unilink) return;
  // An explicit table indexed by host configuration, so these four string ids need not be
  // consecutive. The macro storage ids below do.
  constexpr UINT kHostTexts[] = {strings::kHostMhiu, strings::kHostHiu, strings::kHostMhiuEha, strings::kHostHiuEha};
  // The mask keeps the index within the four entries, whatever the stored number: 5 would show
  // entry 1, the HIU text.
  TextLine(text, strings::kSummaryHostConfig, kHostTexts[s.hostConfiguration & 3]);
  TextLine(text, strings::kSummaryMacroStorage, strings::kMacroStorages + (s.macroStorage & 3));
  if (IsMhiuMode(s.hostConfiguration)) {
    Line(text, strings::kSummaryMaximumSecondary, s.maximumSecondaryAddress);
  } else {
    Line(text, strings::kSummarySecondary, s.networkAddress);
  }
}

// ---- channel A and channel B ----

namespace {

using C = TiwayChannelSettings;

constexpr auto kChannelAFields =
    Words<C, 9>({&C::useDipSwitchSettings, &C::useDefaultTimeouts, &C::modemOperation, &C::duplexing, &C::encoding,
                 &C::baudRate, &C::rtsCtsDelay, &C::transmitDelay, &C::secondaryTurnAround});
// Channel B's record has ten dwords and begins with channelBAvailable, which moves the others one
// place on: useDipSwitchSettings is dword 1 here and dword 0 for channel A. The two tables can't
// be exchanged.
constexpr auto kChannelBFields = Words<C, 10>({&C::channelBAvailable, &C::useDipSwitchSettings, &C::useDefaultTimeouts,
                                               &C::modemOperation, &C::duplexing, &C::encoding, &C::baudRate,
                                               &C::rtsCtsDelay, &C::transmitDelay, &C::secondaryTurnAround});
constexpr kit::Schema<C> kChannelASchema{kChannelAFields, CTiwayChannelConfig::kVersion};
constexpr kit::Schema<C> kChannelBSchema{kChannelBFields, CTiwayChannelConfig::kVersion};

// The element names inside the time-out group are the same for both channels; only the group's own
// name differs.
constexpr auto kChannelTimeouts = std::to_array<Field<C>>({
    Element(&C::rtsCtsDelay, u"RTSCTSDelay"),
    Element(&C::transmitDelay, u"TransmitDelay"),
    Element(&C::secondaryTurnAround, u"SecondaryTurnAround"),
});
constexpr kit::Schema<C> kChannelTimeoutsSchema{kChannelTimeouts, 0};
constexpr auto kAvailable =
    std::to_array<Field<C>>({Element(&C::channelBAvailable, u"ChannelBAvailable", XmlKind::Bool)});
constexpr kit::Schema<C> kAvailableSchema{kAvailable, 0};

// The element names that tell the two channels apart within the network configuration element.
struct ChannelNames {
  const WCHAR* configuration;
  const WCHAR* timeouts;
};
constexpr ChannelNames kChannelA{u"ChannelAConfiguration", u"ChannelATimeouts"};
constexpr ChannelNames kChannelB{u"ChannelBConfiguration", u"ChannelBTimeouts"};

}  // namespace

// The base is constructed before m_channelB, so the schema is chosen from the parameter and not
// from the member.
CTiwayChannelConfig::CTiwayChannelConfig(CTableObj* owner, bool channelB, const C& initial)
    : TiwayConfigMember(owner, channelB ? kChannelBSchema : kChannelASchema, kKeepOnXml, initial),
      m_channelB(channelB) {}

bool CTiwayChannelConfig::LoadXmlPart(CXmlFile* xml, void* element, const WCHAR* prefix, C& settings) {
  const ChannelNames& names = m_channelB ? kChannelB : kChannelA;
  void* configuration = Child(xml, element, prefix, names.configuration);
  // Without the element the line settings return to their defaults, with the dip switches on. An
  // element that is there but empty gives the opposite, dip switches off, because ReadLine looks
  // for the marker. The time-outs are left out of this list since ReadTimeouts below assigns them
  // in either case.
  if (configuration == nullptr) {
    const C defaults;
    settings.useDipSwitchSettings = defaults.useDipSwitchSettings;
    settings.modemOperation = defaults.modemOperation;
    settings.duplexing = defaults.duplexing;
    settings.encoding = defaults.encoding;
    settings.baudRate = defaults.baudRate;
    settings.channelBAvailable = defaults.channelBAvailable;
  } else {
    ReadLine(xml, configuration, prefix, settings);
    // A separate step because ReadLine returns early when it finds the dip switch marker, and the
    // availability must be read then too.
    if (m_channelB) kit::ReadXml(xml, configuration, prefix, kAvailableSchema, C{}, settings);
  }
  // The time-out group stands beside the configuration element, not inside it, so it can be
  // present without it.
  ReadTimeouts(xml, Child(xml, element, prefix, names.timeouts), prefix, kChannelTimeoutsSchema, settings);
  return true;
}

bool CTiwayChannelConfig::SaveXmlPart(CXmlFile* xml, void* element, const WCHAR* prefix, const C& settings) {
  const ChannelNames& names = m_channelB ? kChannelB : kChannelA;
  void* configuration = Open(xml, element, prefix, names.configuration);
  // Also catches a configuration element that could not be opened, as WriteLine fails on null.
  if (!WriteLine(xml, configuration, prefix, settings)) return false;
  if (m_channelB && !kit::WriteXml(xml, configuration, prefix, kAvailableSchema, settings, 0)) return false;
  return WriteTimeouts(xml, element, prefix, names.timeouts, kChannelTimeoutsSchema, settings);
}

void CTiwayChannelConfig::AppendSummaryPart(CString& text, const C& s) {
  if (m_channelB) {
    Line(text, strings::kSummaryChannelB);
    TextLine(text, strings::kSummaryChannelAvailable, s.channelBAvailable > 0 ? strings::kYes : strings::kNo);
  } else {
    Line(text, strings::kSummaryChannelA);
  }
  AppendLine(text, s);
  // The stored time-outs can still hold custom values while the defaults are in force, so they are
  // not shown then.
  if (s.useDefaultTimeouts != 0) {
    Line(text, strings::kSummaryDefaultTimeouts);
    return;
  }
  Line(text, strings::kSummaryRtsCtsDelay, s.rtsCtsDelay);
  Line(text, strings::kSummaryTransmitDelay, s.transmitDelay);
  Line(text, strings::kSummarySecondaryTurnaround, s.secondaryTurnAround);
}

// ---- network manager ----

namespace {

using N = TiwayNetworkManagerSettings;

// The record order is not the struct's order: useDefaultTimeouts is dword 1 here but the fourth
// member there. A change to the struct must not be carried over to this list without thought for
// existing records.
constexpr auto kManagerFields = Words<N, 9>(
    {&N::useDefaultConfiguration, &N::useDefaultTimeouts, &N::enableAutoRedundantMedia, &N::allowHiusToIssueDisconnect,
     &N::buffersForHiusDetected, &N::pollDelay, &N::pollPeriod, &N::maximumPollTime, &N::channelRetries});
constexpr kit::Schema<N> kManagerSchema{kManagerFields, CTiwayNetworkManagerConfig::kVersion};

constexpr const WCHAR* kManagerParameters = u"NetworkManagerParameters";
// Kept out of the tables because its text is either a word or a number; ReadBuffers and
// SaveXmlPart handle it.
constexpr const WCHAR* kBuffers = u"NumberofBuffersForHIUsDetected";
constexpr auto kManagerFlags = std::to_array<Field<N>>({
    Element(&N::enableAutoRedundantMedia, u"EnableAutoRedundantMedia", XmlKind::Bool),
    Element(&N::allowHiusToIssueDisconnect, u"AllowHIUsToIssueDisconnect", XmlKind::Bool),
});
constexpr kit::Schema<N> kManagerFlagsSchema{kManagerFlags, 0};
constexpr auto kManagerTimeouts = std::to_array<Field<N>>({
    Element(&N::pollDelay, u"PollDelay"),
    Element(&N::pollPeriod, u"PollPeriod"),
    Element(&N::maximumPollTime, u"MaximumPollTime"),
    Element(&N::channelRetries, u"ChannelRetries"),
});
constexpr kit::Schema<N> kManagerTimeoutsSchema{kManagerTimeouts, 0};

// The buffer count: "Default" (any case) or absent is 0, other text its decimal value.
std::uint32_t ReadBuffers(IXmlFile* xml, void* parameters, const WCHAR* prefix) {
  // The element is read twice: as text to recognise "Default", then through the numeric overload
  // of ReadElement.
  CString text;
  if (!kit::xml_elements::ReadText(xml, parameters, prefix, kBuffers, text) ||
      text::CompareNoCase(static_cast<const WCHAR*>(text), u"Default") == 0) {
    return 0;
  }
  XmlSecondInt32 number = 0;
  xml->ReadElement(parameters, prefix, kBuffers, true, number);
  return static_cast<std::uint32_t>(number);
}

}  // namespace

CTiwayNetworkManagerConfig::CTiwayNetworkManagerConfig(CTableObj* owner, const N& initial)
    : TiwayConfigMember(owner, kManagerSchema, kBlankOnXml, initial) {}

bool CTiwayNetworkManagerConfig::LoadXmlPart(CXmlFile* xml, void* element, const WCHAR* prefix, N& settings) {
  void* parameters = Child(xml, element, prefix, kManagerParameters);
  // The flag has no element of its own: it is on exactly when the parameters element is missing.
  // The flags and the buffer count are not assigned in that case.
  settings.useDefaultConfiguration = parameters == nullptr ? 1 : 0;
  if (parameters != nullptr) {
    kit::ReadXml(xml, parameters, prefix, kManagerFlagsSchema, N{}, settings);
    settings.buffersForHiusDetected = ReadBuffers(xml, parameters, prefix);
  }
  // Done with or without the parameters element, since the time-out group stands beside it.
  ReadTimeouts(xml, Child(xml, element, prefix, u"NetworkManagerTimeouts"), prefix, kManagerTimeoutsSchema, settings);
  return true;
}

// Always opens the parameters element, so the result loads with useDefaultConfiguration off. The
// caller must therefore skip this save while the default configuration is on, as
// CTiwayChannelProp::Save does.
bool CTiwayNetworkManagerConfig::SaveXmlPart(CXmlFile* xml, void* element, const WCHAR* prefix, const N& settings) {
  void* parameters = Open(xml, element, prefix, kManagerParameters);
  if (parameters == nullptr || !kit::WriteXml(xml, parameters, prefix, kManagerFlagsSchema, settings, 0)) return false;
  // Zero is written as the word "Default" and another count, such as 4, as a number. The overloads
  // take different types, so the two cases need separate calls.
  const bool buffers = settings.buffersForHiusDetected == 0
                           ? xml->WriteElement(parameters, prefix, kBuffers, true, u"Default") != nullptr
                           : xml->WriteElement(parameters, prefix, kBuffers, true,
                                               static_cast<XmlFirstInt32>(settings.buffersForHiusDetected)) != nullptr;
  return buffers && WriteTimeouts(xml, element, prefix, u"NetworkManagerTimeouts", kManagerTimeoutsSchema, settings);
}

void CTiwayNetworkManagerConfig::AppendSummaryPart(CString& text, const N& s) {
  Line(text, strings::kSummaryNetworkManager);
  if (s.useDefaultConfiguration != 0) {
    Line(text, strings::kSummaryNetworkManagerDefaults);
    return;
  }
  TextLine(text, strings::kSummaryAutoRedundantMedia,
           s.enableAutoRedundantMedia != 0 ? strings::kEnabled : strings::kDisabled);
  TextLine(text, strings::kSummaryAllowHiuDisconnect, s.allowHiusToIssueDisconnect != 0 ? strings::kYes : strings::kNo);
  if (s.buffersForHiusDetected == 0) {
    // Borrows the first macro storage text, the one the adapter's summary shows for storage 0.
    TextLine(text, strings::kSummaryHiuBuffers, strings::kMacroStorages);
  } else {
    CString number;
    // The resource string takes a text argument, as the default case shows, so the count is turned
    // into text before it is put in.
    number.Format(u"%d", static_cast<int>(s.buffersForHiusDetected));
    CString line;
    line.Format(Loaded(strings::kSummaryHiuBuffers), static_cast<const WCHAR*>(number));
    text += line;
  }
  if (s.useDefaultTimeouts != 0) {
    Line(text, strings::kSummaryDefaultTimeouts);
    return;
  }
  Line(text, strings::kSummaryPollDelay, s.pollDelay);
  Line(text, strings::kSummaryPollPeriod, s.pollPeriod);
  Line(text, strings::kSummaryMaximumPollTime, s.maximumPollTime);
  Line(text, strings::kSummaryChannelRetries, s.channelRetries);
}

// ---- HIU ----

namespace {

using H = TiwayHiuSettings;

// The record starts with the default configuration flag, which the channel tables don't have, so
// the line settings begin at dword 3.
constexpr auto kHiuFields =
    Words<H, 9>({&H::useDefaultConfiguration, &H::useDipSwitchSettings, &H::useDefaultTimeouts, &H::modemOperation,
                 &H::duplexing, &H::encoding, &H::baudRate, &H::ctsWait, &H::transmitDelay});
constexpr kit::Schema<H> kHiuSchema{kHiuFields, CTiwayHiuConfig::kVersion};

constexpr const WCHAR* kHiuConfiguration = u"HIUConfiguration";
constexpr const WCHAR* kHiuParameters = u"ConfigureHIUParameters";
constexpr auto kHiuTimeouts = std::to_array<Field<H>>({
    Element(&H::ctsWait, u"CTSWait"),
    Element(&H::transmitDelay, u"TransmitDelay"),
});
constexpr kit::Schema<H> kHiuTimeoutsSchema{kHiuTimeouts, 0};

}  // namespace

CTiwayHiuConfig::CTiwayHiuConfig(CTableObj* owner, const H& initial)
    : TiwayConfigMember(owner, kHiuSchema, kKeepOnXml, initial) {}

bool CTiwayHiuConfig::LoadXmlPart(CXmlFile* xml, void* element, const WCHAR* prefix, H& settings) {
  void* configuration = Child(xml, element, prefix, kHiuConfiguration);
  // Matches SaveXmlPart, which writes no element for the default configuration: its absence
  // restores every default, the time-outs included.
  if (configuration == nullptr) {
    settings = H{};
    return true;
  }
  if (void* parameters = Child(xml, configuration, prefix, kHiuParameters); parameters != nullptr) {
    // The presence of the parameters element is what turns the default configuration off.
    settings.useDefaultConfiguration = 0;
    ReadLine(xml, parameters, prefix, settings);
  } else {
    // The configuration element can hold time-outs alone. The line settings then take their
    // defaults, and useDefaultConfiguration is not assigned.
    const H defaults;
    settings.useDipSwitchSettings = defaults.useDipSwitchSettings;
    settings.modemOperation = defaults.modemOperation;
    settings.duplexing = defaults.duplexing;
    settings.encoding = defaults.encoding;
    settings.baudRate = defaults.baudRate;
  }
  ReadTimeouts(xml, Child(xml, configuration, prefix, u"ConfigureHIUTimeouts"), prefix, kHiuTimeoutsSchema, settings);
  return true;
}

bool CTiwayHiuConfig::SaveXmlPart(CXmlFile* xml, void* element, const WCHAR* prefix, const H& settings) {
  // Nothing is written for the default configuration, and LoadXmlPart reads the missing element as
  // just that. Line settings and time-outs held beside the flag are not kept in the XML.
  if (settings.useDefaultConfiguration != 0) return true;
  void* configuration = Open(xml, element, prefix, kHiuConfiguration);
  // WriteLine fails when the parameters element could not be opened, and the time-outs are then
  // not attempted.
  return WriteLine(xml, Open(xml, configuration, prefix, kHiuParameters), prefix, settings) &&
         WriteTimeouts(xml, configuration, prefix, u"ConfigureHIUTimeouts", kHiuTimeoutsSchema, settings);
}

void CTiwayHiuConfig::AppendSummaryPart(CString& text, const H& s) {
  Line(text, strings::kSummaryHiu);
  // The default configuration covers the line settings and the time-outs, so one line stands for
  // them all.
  if (s.useDefaultConfiguration != 0) {
    Line(text, strings::kSummaryHiuDefaults);
    return;
  }
  AppendLine(text, s);
  if (s.useDefaultTimeouts != 0) {
    Line(text, strings::kSummaryDefaultTimeouts);
    return;
  }
  Line(text, strings::kSummaryCtsWait, s.ctsWait);
  Line(text, strings::kSummaryTransmitDelay, s.transmitDelay);
}

}  // namespace nx::ti505
