/*
 * Describes the device's settings as one table of fields, from which the schema base class saves,
 * loads and summarises them. Each field ties a member of OptoSettings to its record slot and, for
 * those that have one, to an XML element and a summary text. The constructor hands schema, rules
 * and defaults to that base, and SettingsOf reads the values back from a device's settings object.
 */
#include "drivers/plc_protocols/drv_opto22_tcp/settings.h"

#include <array>

#include "drivers/plc_protocols/drv_opto22_tcp/strings.h"

namespace nx::opto22 {
namespace {

using S = OptoSettings;
using kit::Absent;
using kit::Member;
using kit::RecordKind;
using kit::Spelling;
using kit::XmlKind;

constexpr const WCHAR* kCommunications = u"Communications";
constexpr const WCHAR* kTagImport = u"TagImport";
// Must differ from both real protocols, 0 (UDP) and 1 (TCP).
constexpr std::int64_t kNoProtocol = -1;

// Each row carries its own value, so the order here does not set the number stored.
constexpr std::array<Spelling, 2> kProtocols{{{kTcp, {u"TCP/IP"}}, {kUdp, {u"UDP"}}}};

// XML and summary in table order; the record in slot order. An I/O unit protocol of any other
// text refuses the XML.
constexpr auto kFields = std::to_array<kit::Field<S>>({
    Member(&S::ioUnitProtocol)
        .InRecord(RecordKind::Dword, 0)
        .InXml(XmlKind::Choice, kCommunications, u"IOUnitProtocol")
        .OneOf({kProtocols, kNoProtocol, true})
        .WhenAbsent(Absent::Default, Absent::Default)
        .Format(strings::kSummaryIoProtocol),
    Member(&S::ioUnitPort)
        .InRecord(RecordKind::Word, 1)
        .InXml(XmlKind::Number, kCommunications, u"IOUnitPort")
        .WhenAbsent(Absent::Default, Absent::Default)
        .Format(strings::kSummaryIoPort),
    Member(&S::engineProtocol).InRecord(RecordKind::Dword, 2),
    Member(&S::controlEnginePort)
        .InRecord(RecordKind::Word, 3)
        .InXml(XmlKind::Number, kCommunications, u"ControlEnginePort")
        .WhenAbsent(Absent::Default, Absent::Default)
        .Format(strings::kSummaryEnginePort),
    Member(&S::importFile)
        .InRecord(RecordKind::Text, 4)
        .InXml(XmlKind::Text, kTagImport, u"ImportFile")
        .WhenAbsent(Absent::Default, Absent::Default)
        .Format(strings::kSummaryImportFile),
});

constexpr kit::Schema<S> kSchema{kFields, COptoDeviceProp::kVersion};
constexpr kit::PropRules kRules{.inUse = kit::InUse::Ignore};

}  // namespace

COptoDeviceProp::COptoDeviceProp(CTableObj* device, COptoDeviceProp* source)
    : SchemaProp(device, kSchema, kRules, S{}) {
  // Without a source the defaults given to the base stay in place.
  if (source != nullptr) Copy(*source);
}

OptoSettings SettingsOf(CCustomProp* prop) {
  // The cast gives null both for a null object and for one of another type, so both end in the
  // defaults.
  auto* own = dynamic_cast<COptoDeviceProp*>(prop);
  return own != nullptr ? own->Get() : OptoSettings{};
}

}  // namespace nx::opto22
