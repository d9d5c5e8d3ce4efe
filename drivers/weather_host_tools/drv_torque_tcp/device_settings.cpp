/*
 * Describes the device settings as one field table that gives each member its record slot, its XML
 * name, its value when absent and its summary text. The schema joins the table with the record
 * version, and the constructor hands schema, rules and defaults to SchemaProp. SettingsOf serves
 * code that holds just a CCustomProp: it returns a copy, so a later change of the settings shows
 * only after a new call.
 */
#include "drivers/weather_host_tools/drv_torque_tcp/device_settings.h"

#include <array>

#include "drivers/weather_host_tools/drv_torque_tcp/strings.h"

namespace nx::torque {
namespace {

using S = TorqueSettings;
using kit::Absent;
using kit::Field;
using kit::Member;
using kit::RecordKind;
using kit::XmlKind;

// Group names in the saved XML; after a rename, values in files already saved under the old name
// would count as absent.
constexpr const WCHAR* kCommunications = u"Communications";
constexpr const WCHAR* kSettingsGroup = u"Settings";

// XML and summary in table order; the record in slot order, the revisions from version 1, the
// keep-alive settings from 2, the disable-tool option from 3. While the device is in use a
// record load keeps its port and revisions.
constexpr auto kFields = std::to_array<Field<S>>({
    Member(&S::port)
        .InRecord(RecordKind::Word, 0)
        .InXml(XmlKind::Number, kCommunications, u"Port")
        .WhenAbsent(Absent::Default, Absent::Default)
        .Format(strings::kSummaryPort),
    Member(&S::keepAlivePollTime)
        .InRecord(RecordKind::Dword, 4, 2)
        .InXml(XmlKind::Number, kCommunications, u"KAPollTime")
        .WhenAbsent(Absent::Default, Absent::Default)
        .WhileInUse()
        .Format(strings::kSummaryPollTime),
    Member(&S::keepAliveTimeout)
        .InRecord(RecordKind::Dword, 5, 2)
        .InXml(XmlKind::Number, kCommunications, u"KATimeout")
        .WhenAbsent(Absent::Default, Absent::Default)
        .WhileInUse()
        .Format(strings::kSummaryKeepAliveTimeout),
    Member(&S::keepAliveAttempts)
        .InRecord(RecordKind::Dword, 6, 2)
        .InXml(XmlKind::Number, kCommunications, u"KAAttempts")
        .WhenAbsent(Absent::Default, Absent::Default)
        .WhileInUse()
        .Format(strings::kSummaryKeepAliveAttempts),
    Member(&S::vinRevision)
        .InRecord(RecordKind::Word, 1, 1)
        .InXml(XmlKind::Number, kSettingsGroup, u"VINRev")
        .WhenAbsent(Absent::Default, Absent::Default)
        .Format(strings::kSummaryVinRevision),
    Member(&S::lastResultRevision)
        .InRecord(RecordKind::Word, 2, 1)
        .InXml(XmlKind::Number, kSettingsGroup, u"LTRRev")
        .WhenAbsent(Absent::Default, Absent::Default)
        .Format(strings::kSummaryLastRevision),
    Member(&S::oldResultRevision)
        .InRecord(RecordKind::Word, 3, 1)
        .InXml(XmlKind::Number, kSettingsGroup, u"OTRRev")
        .WhenAbsent(Absent::Default, Absent::Default)
        .Format(strings::kSummaryOldRevision),
    Member(&S::disableOnLastResult)
        .InRecord(RecordKind::Flag, 7, 3)
        .InXml(XmlKind::Bool, kSettingsGroup, u"DisableOnLTR")
        .WhenAbsent(Absent::Default, Absent::Default)
        .WhileInUse()
        .Format(strings::kSummaryDisableOnLtr),
});

// kVersion must not be below the highest version a field names, now 3 for disableOnLastResult in
// slot 7. A field added in a new slot needs a higher version, or records without it could not be
// told apart.
constexpr kit::Schema<S> kSchema{kFields, CTorqueDeviceSettings::kVersion};
constexpr kit::PropRules kRules{};

}  // namespace

CTorqueDeviceSettings::CTorqueDeviceSettings(CTableObj* device, CTorqueDeviceSettings* source)
    : SchemaProp(device, kSchema, kRules, S{}) {
  // The base already holds the defaults S{}, so a null source leaves them in place.
  if (source != nullptr) Copy(*source);
}

TorqueSettings SettingsOf(CCustomProp* prop) {
  // dynamic_cast gives null both for a null prop and for an object of another class; either way
  // the defaults are returned.
  auto* own = dynamic_cast<CTorqueDeviceSettings*>(prop);
  return own != nullptr ? own->Get() : TorqueSettings{};
}

}  // namespace nx::torque
