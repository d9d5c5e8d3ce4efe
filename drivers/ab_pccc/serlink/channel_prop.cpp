/*
 * Keeps a DF1 channel's settings in a versioned record and in XML, and sums them up as text. The
 * field table gives the record's positions, first versions and ranges to the schema base class,
 * while the XML and the summary are handled by hand below. The protocol is held as a plain number
 * that ProtocolOf maps to one of four kinds. XML carries just the option that belongs to the
 * chosen protocol, so after a save and load the other options are back at their defaults.
 */
#include "drivers/ab_pccc/serlink/channel_prop.h"

#include <algorithm>
#include <array>

#include "common/xml/xml_file.h"
#include "drivers/ab_pccc/serlink/strings.h"

namespace nx::serlink {
namespace {

using S = Df1ChannelSettings;
using kit::Field;
using kit::Member;
using kit::RecordKind;

// Records before version 3 hold no station number, before 2 no poll delay, before 4 no
// station filter: those keep their defaults.
constexpr auto kFields = std::to_array<Field<S>>({
    Member(&S::stationNumber).InRecord(RecordKind::Dword, 0, 3).Clamped(0, 255).WhileInUse(),
    Member(&S::protocol).InRecord(RecordKind::Dword, 1),
    Member(&S::slavePollDelayMs).InRecord(RecordKind::Dword, 2, 2).Clamped(0, 5000),
    Member(&S::onlyAcceptOwnStation).InRecord(RecordKind::Dword, 3, 4).WhileInUse(),
});

constexpr kit::Schema<S> kSchema{kFields, CDf1ChannelProp::kVersion, u"DF1_Channel_Prop"};
constexpr kit::PropRules kRules{};

// Used when a half-duplex element is present without its SlavePollDelay.
constexpr std::int32_t kDefaultPollDelayMs = 500;

// The protocols' elements under Protocol.
struct ProtocolElement {
  Df1Protocol protocol;
  const WCHAR* name;
};
// The order matters on loading: if several of these elements are present, the first one listed
// here wins.
constexpr ProtocolElement kProtocolElements[] = {
    {Df1Protocol::FullDuplex, u"FullDuplex"},
    {Df1Protocol::HalfDuplex, u"HalfDuplexMaster"},
    {Df1Protocol::Kf2Kf3HalfDuplex, u"KF2KF3HalfDuplexMaster"},
    {Df1Protocol::RadioModem, u"RadioModem"},
};

}  // namespace

const WCHAR* ProtocolName(Df1Protocol protocol) {
  switch (protocol) {
    case Df1Protocol::FullDuplex:
      return u"Full Duplex";
    case Df1Protocol::HalfDuplex:
      return u"Half Duplex Master";
    case Df1Protocol::Kf2Kf3HalfDuplex:
      return u"KF2/KF3 Half Duplex Master";
    case Df1Protocol::RadioModem:
      return u"Radio Modem";
  }
  // Reached for a value outside the enumeration.
  return u"Radio Modem";
}

// Numbers other than 0, 1 and 3, such as 2 or 7, count as radio modem, so a record with an unknown
// number still gives a usable protocol. LoadXmlPart stores the enumerators' own numbers, which
// must therefore agree with these cases.
Df1Protocol ProtocolOf(const Df1ChannelSettings& settings) {
  switch (settings.protocol) {
    case 0:
      return Df1Protocol::FullDuplex;
    case 1:
      return Df1Protocol::HalfDuplex;
    case 3:
      return Df1Protocol::Kf2Kf3HalfDuplex;
    default:
      return Df1Protocol::RadioModem;
  }
}

// Starts from the defaults and then takes over the source's settings, if there is one.
CDf1ChannelProp::CDf1ChannelProp(CTableObj* owner, CDf1ChannelProp* source) : SchemaProp(owner, kSchema, kRules, S{}) {
  if (source != nullptr) Copy(*source);
}

// Returns a copy of the settings; a null property or one of another class gives the defaults.
Df1ChannelSettings ChannelSettingsOf(CCustomProp* prop) {
  auto* own = dynamic_cast<CDf1ChannelProp*>(prop);
  return own != nullptr ? own->Get() : Df1ChannelSettings{};
}

bool CDf1ChannelProp::LoadXmlPart(CXmlFile* xml, void* element, const WCHAR* prefix, S& s) {
  // Resets first, so that elements absent from the XML leave defaults and not the previous values.
  s = S{};
  void* link = xml->GetElement(element, prefix, u"LinkSettings", false);
  if (link == nullptr) return true;
  XmlFirstInt32 station = 0;
  xml->ReadElement(link, prefix, u"StationNumber", true, station);
  // Same range as in the field table, applied here because the XML does not pass through it: 300
  // becomes 255.
  s.stationNumber = std::clamp<std::int32_t>(station, 0, 255);
  if (void* protocol = xml->GetElement(link, prefix, u"Protocol", false)) {
    for (const ProtocolElement& known : kProtocolElements) {
      void* chosen = xml->GetElement(protocol, prefix, known.name, false);
      if (chosen == nullptr) continue;
      s.protocol = static_cast<std::int32_t>(known.protocol);
      // Full duplex has the station filter and the two half-duplex kinds the poll delay; the radio
      // modem has no option to read.
      if (known.protocol == Df1Protocol::FullDuplex) {
        xml->ReadElement(chosen, prefix, u"OnlyAcceptResponsesForStationNum", true, s.onlyAcceptOwnStation);
      } else if (known.protocol != Df1Protocol::RadioModem) {
        XmlFirstInt32 delay = kDefaultPollDelayMs;
        xml->ReadElement(chosen, prefix, u"SlavePollDelay", true, delay);
        // Held to the record's range as well: 6000 becomes 5000.
        s.slavePollDelayMs = std::clamp<std::int32_t>(delay, 0, 5000);
      }
      xml->ReleaseElement(chosen);
      break;
    }
    xml->ReleaseElement(protocol);
  }
  xml->ReleaseElement(link);
  return true;
}

bool CDf1ChannelProp::SaveXmlPart(CXmlFile* xml, void* element, const WCHAR* prefix, const S& s) {
  void* link = xml->WriteElement(element, prefix, u"LinkSettings", false, u"");
  if (link == nullptr) return false;
  // A failed write is remembered instead of returned at once, so that the elements opened here are
  // still released at the end.
  bool written = xml->WriteElement(link, prefix, u"StationNumber", true, XmlFirstInt32{s.stationNumber}) != nullptr;
  void* protocol = xml->WriteElement(link, prefix, u"Protocol", false, u"");
  // Goes through ProtocolOf, so an unknown number is saved as RadioModem.
  const Df1Protocol current = ProtocolOf(s);
  const WCHAR* name = u"RadioModem";
  for (const ProtocolElement& known : kProtocolElements) {
    if (known.protocol == current) name = known.name;
  }
  void* chosen = protocol != nullptr ? xml->WriteElement(protocol, prefix, name, false, u"") : nullptr;
  written = written && chosen != nullptr;
  if (chosen != nullptr) {
    if (current == Df1Protocol::FullDuplex) {
      written = written && xml->WriteElement(chosen, prefix, u"OnlyAcceptResponsesForStationNum", true,
                                             s.onlyAcceptOwnStation) != nullptr;
    } else if (current != Df1Protocol::RadioModem) {
      written = written && xml->WriteElement(chosen, prefix, u"SlavePollDelay", true,
                                             XmlFirstInt32{s.slavePollDelayMs}) != nullptr;
    }
    xml->ReleaseElement(chosen);
  }
  if (protocol != nullptr) xml->ReleaseElement(protocol);
  xml->ReleaseElement(link);
  return written;
}

void CDf1ChannelProp::AppendSummaryPart(CString& text, const S& s) {
  // The loaded texts serve as format strings, so each must take one argument of the kind passed
  // here: a number for the station and the delay, a string for the protocol and the filter.
  text.AppendFormat(static_cast<const WCHAR*>(strings::Loaded(strings::kStationSummary)), s.stationNumber);
  const Df1Protocol protocol = ProtocolOf(s);
  text.AppendFormat(static_cast<const WCHAR*>(strings::Loaded(strings::kProtocolSummary)), ProtocolName(protocol));
  // Shows the same options per protocol that the XML holds; a radio modem's summary ends after the
  // protocol.
  if (protocol == Df1Protocol::HalfDuplex || protocol == Df1Protocol::Kf2Kf3HalfDuplex) {
    text.AppendFormat(static_cast<const WCHAR*>(strings::Loaded(strings::kPollDelaySummary)), s.slavePollDelayMs);
  } else if (protocol == Df1Protocol::FullDuplex) {
    text.AppendFormat(static_cast<const WCHAR*>(strings::Loaded(strings::kOnlyAcceptSummary)),
                      s.onlyAcceptOwnStation ? u"true" : u"false");
  }
}

}  // namespace nx::serlink
