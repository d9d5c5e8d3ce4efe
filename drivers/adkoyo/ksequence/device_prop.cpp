#include "drivers/adkoyo/ksequence/device_prop.h"

#include "drivers/adkoyo/ksequence/strings.h"

namespace nx::ksequence {
namespace {

using S = adkoyo::TagImportSettings;
using kit::Absent;
using kit::Field;
using kit::Member;
using kit::RecordKind;
using kit::XmlKind;

constexpr const WCHAR* kGroup = u"VariableImportSettings";

constexpr auto kFields = std::to_array<Field<S>>({
    Member(&S::importFile)
        .InRecord(RecordKind::Text, 0)
        .InXml(XmlKind::Text, kGroup, u"VariableImportFile")
        .WhenAbsent(Absent::Default, Absent::Default),
    Member(&S::programFile)
        .InRecord(RecordKind::Dword, 2)
        .InXml(XmlKind::Number, kGroup, u"VariableImportFileType")
        .WhenAbsent(Absent::Default, Absent::Default),
    Member(&S::flags)
        .InRecord(RecordKind::Dword, 1)
        .InXml(XmlKind::Bit, kGroup, u"DisplayDescriptions")
        .Bits(adkoyo::kDisplayDescriptions)
        .WhenAbsent(Absent::Default, Absent::Default),
});

constexpr kit::Schema<S> kSchema{.fields = kFields,
                                 .version = adkoyo::kTagImportVersion,
                                 .recordName = adkoyo::kTagImportRecordName,
                                 .unreadableNameRewinds = true};
constexpr adkoyo::TagImportForm kForm{kSchema, strings::kSummaryImportFile, strings::kSummaryDescriptions};

}  // namespace

CKoyoSeqDeviceProp::CKoyoSeqDeviceProp(CTableObj* owner, CKoyoSeqDeviceProp* source)
    : CTagImportProp(owner, source, kForm) {}

}  // namespace nx::ksequence
