#include "drivers/adkoyo/directnet/device_prop.h"

#include "drivers/adkoyo/directnet/strings.h"

namespace nx::directnet {
namespace {

constexpr auto kFields = adkoyo::TagImportFields(
    {.group = u"TagImportSettings", .file = u"TagImportFile", .kind = nullptr, .descriptions = u"DisplayDescription"});
constexpr auto kSchema = adkoyo::TagImportSchema(kFields);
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
