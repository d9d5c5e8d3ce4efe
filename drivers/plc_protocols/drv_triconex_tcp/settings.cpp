/*
 * Describes the channel's and the device's settings as tables with one entry per member, and hands
 * them out as two schemas. An entry ties a member to its place in the stored record, its summary
 * text and, where needed, its limits and whether it may change during use. The record numbers are
 * independent of the order of the lines: deviceTimestamp has 3 but follows subscriptionS, which
 * has 4. The limits of the period and the interval match those the communications page checks.
 */
#include "drivers/plc_protocols/drv_triconex_tcp/settings.h"

#include <array>

#include "drivers/plc_protocols/drv_triconex_tcp/strings.h"

namespace nx::triconex {
namespace {

using kit::Member;
using kit::RecordKind;
using ChannelField = kit::Field<TriconexChannelSettings>;
using DeviceField = kit::Field<TriconexDeviceSettings>;
using C = TriconexChannelSettings;
using D = TriconexDeviceSettings;

const std::array kChannelFields{
    Member(&C::redundancy).InRecord(RecordKind::Dword, 0).Choice(strings::kRedundancyOn, strings::kRedundancyOff),
    Member(&C::primaryAdapter).InRecord(RecordKind::Text, 1).Format(strings::kPrimaryAdapterSummary),
    Member(&C::secondaryAdapter).InRecord(RecordKind::Text, 2).Format(strings::kSecondaryAdapterSummary).SummaryWhen(1),
};

// The CM addresses and the period are fixed while the device's tags are scanned.
const std::array kDeviceFields{
    Member(&D::primaryCm).InRecord(RecordKind::Dword, 0).Address(strings::kPrimaryCmSummary),
    Member(&D::secondaryCm).InRecord(RecordKind::Dword, 1).Address(strings::kSecondaryCmSummary),
    Member(&D::periodMs).InRecord(RecordKind::Word, 2).Clamped(50, 10000).Format(strings::kPeriodSummary),
    Member(&D::subscriptionS)
        .InRecord(RecordKind::Word, 4, 2)
        .Clamped(10, 120)
        .WhileInUse()
        .Format(strings::kSubscriptionSummary),
    Member(&D::deviceTimestamp)
        .InRecord(RecordKind::Dword, 3, 1)
        .WhileInUse()
        .Choice(strings::kTimestampYes, strings::kTimestampNo),
    Member(&D::importFile)
        .InRecord(RecordKind::Text, 5)
        .WhileInUse()
        .Format(strings::kImportFileSummary)
        .SummaryTail(30),
    Member(&D::importNode).InRecord(RecordKind::Text, 6).WhileInUse().Format(strings::kImportNodeSummary),
    Member(&D::deviceSystemTags)
        .InRecord(RecordKind::Dword, 7)
        .WhileInUse()
        .Choice(strings::kDeviceTagsYes, strings::kDeviceTagsNo),
    Member(&D::driverSystemTags)
        .InRecord(RecordKind::Dword, 8)
        .WhileInUse()
        .Choice(strings::kDriverTagsYes, strings::kDriverTagsNo),
};

// The schemas must stay below the tables: objects in one file are initialised in the order they
// are defined.
const kit::Schema<C> kChannelSchema{.fields = kChannelFields, .version = kChannelSettingsVersion};
const kit::Schema<D> kDeviceSchema{.fields = kDeviceFields, .version = kDeviceSettingsVersion};

}  // namespace

// The reference stays valid while the module is loaded. Static initialisers in other files cannot
// count on the schema being ready.
const kit::Schema<TriconexChannelSettings>& ChannelSchema() { return kChannelSchema; }
const kit::Schema<TriconexDeviceSettings>& DeviceSchema() { return kDeviceSchema; }

}  // namespace nx::triconex
