#include "drivers/adkoyo/directnet/device_prop.h"

#include "drivers/adkoyo/directnet/strings.h"

namespace nx::directnet {
namespace {

using S = adkoyo::TagImportSettings;
using kit::Absent;
using kit::Field;
using kit::Member;
using kit::RecordKind;
using kit::XmlKind;

constexpr const WCHAR* kGroup = u"TagImportSettings";

constexpr auto kFields = std::to_array<Field<S>>({
    Member(&S::importFile)
        .InRecord(RecordKind::Text, 0)
        .InXml(XmlKind::Text, kGroup, u"TagImportFile")
        .WhenAbsent(Absent::Default, Absent::Default),
    Member(&S::flags)
        .InRecord(RecordKind::Dword, 1)
        .InXml(XmlKind::Bit, kGroup, u"DisplayDescription")
        .Bits(adkoyo::kDisplayDescriptions)
        .WhenAbsent(Absent::Default, Absent::Default),
    Member(&S::programFile).InRecord(RecordKind::Dword, 2),
});

constexpr kit::Schema<S> kSchema{.fields = kFields,
                                 .version = adkoyo::kTagImportVersion,
                                 .recordName = adkoyo::kTagImportRecordName,
                                 .unreadableNameRewinds = true};
constexpr adkoyo::TagImportForm kForm{
    .schema = kSchema,
    .fileSummary = strings::kSummaryImportFile,
    .descriptionsSummary = strings::kSummaryDescriptions,
    .kindFromNameInXml = true,
};

}  // namespace

CDirectNetDeviceProp::CDirectNetDeviceProp(CTableObj* owner, CDirectNetDeviceProp* source)
    : CTagImportProp(owner, source, kForm) {}

}  // namespace nx::directnet
