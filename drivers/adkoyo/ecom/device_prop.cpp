#include "drivers/adkoyo/ecom/device_prop.h"

#include "drivers/adkoyo/ecom/strings.h"

namespace nx::ecom {
namespace {

using S = adkoyo::TagImportSettings;

constexpr WORD kVersion = 1;
constexpr auto kImportFields = adkoyo::TagImportFields(
    {.group = u"TagImportSettings", .file = u"TagImportFile", .kind = nullptr, .descriptions = u"DisplayDescription"});
constexpr std::array<kit::Field<S>, 4> kFields{
    kImportFields[0],
    kImportFields[1],
    kImportFields[2],
    kit::Member(&S::port)
        .InRecord(kit::RecordKind::Word, 3, kVersion)
        .InXml(kit::XmlKind::Number, u"Communications", u"Port")
        .WhenAbsent(kit::Absent::Default, kit::Absent::Default),
};
constexpr auto kSchema = adkoyo::TagImportSchema(kFields, kVersion);
constexpr adkoyo::TagImportForm kForm{
    .schema = kSchema,
    .fileSummary = strings::kSummaryImportFile,
    .descriptionsSummary = strings::kSummaryDescriptions,
    .portSummary = strings::kSummaryPort,
};

}  // namespace

CEcomDeviceProp::CEcomDeviceProp(CTableObj* owner, CEcomDeviceProp* source) : CTagImportProp(owner, source, kForm) {}

}  // namespace nx::ecom
