/*
 * Describes the K-Sequence device settings to the shared tag import property, which does the work.
 */
#include "drivers/adkoyo/ksequence/device_prop.h"

#include "drivers/adkoyo/ksequence/strings.h"

namespace nx::ksequence {
namespace {

// These names are the stored XML form; renaming one would cut the driver off from settings saved
// under the old name.
constexpr auto kFields = adkoyo::TagImportFields({.group = u"VariableImportSettings",
                                                  .file = u"VariableImportFile",
                                                  .kind = u"VariableImportFileType",
                                                  .descriptions = u"DisplayDescriptions"});
constexpr auto kSchema = adkoyo::TagImportSchema(kFields);
constexpr adkoyo::TagImportForm kForm{kSchema, strings::kSummaryImportFile, strings::kSummaryDescriptions};

}  // namespace

CKoyoSeqDeviceProp::CKoyoSeqDeviceProp(CTableObj* owner, CKoyoSeqDeviceProp* source)
    : CTagImportProp(owner, source, kForm) {}

}  // namespace nx::ksequence
