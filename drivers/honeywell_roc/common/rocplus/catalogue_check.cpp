/*
 * Finds a ROC Plus model's name, index and mask, and checks addresses against the catalogue.
 * RulesFor packs catalogue and mask into the rules that CheckCatalogueAddress passes to the ROC
 * driver's check, adding its own rule for the one fixed parameter.
 */
#include "drivers/honeywell_roc/common/rocplus/catalogue_check.h"

#include <array>

#include "drivers/vallib_3/driver_hooks.h"
#include "platform/text/compare.h"

namespace nx::rocplus {
namespace {

constexpr std::array<const WCHAR*, kModelCount> kModels = {u"ROC809", u"ROC827"};
// Goes by the same index as kModels, so the two must keep the same order.
constexpr std::array<int, kModelCount> kMasks = {1, 2};
constexpr int kAnyModel = 255;

// Parameter 1 of the first history segment, which no client may write.
constexpr int kFixedPointType = 124;
constexpr int kFixedLogical = 0;
constexpr int kFixedParameter = 1;

bool IsFixed(const roc::AddressText& a) {
  return a.pointType == kFixedPointType && a.logical == kFixedLogical && a.parameter == kFixedParameter;
}

}  // namespace

const WCHAR* ModelName(int index) { return index >= 0 && index < kModelCount ? kModels[index] : nullptr; }

int ModelIndex(const WCHAR* name) {
  if (name == nullptr) return -1;
  for (int i = 0; i < kModelCount; ++i) {
    if (text::CompareNoCase(name, kModels[i]) == 0) return i;
  }
  return -1;
}

int ModelMask(int index) { return index >= 0 && index < kModelCount ? kMasks[index] : kAnyModel; }

roc::AddressRules RulesFor(const roc::PointTables& catalogue, int mask) {
  return {.tables = &catalogue, .modelFlags = mask, .limits = {}};
}

int CheckCatalogueAddress(const roc::AddressRules& rules, std::u16string_view text, int& dataType, int& access,
                          roc::CheckedAddress& checked) {
  if (rules.modelFlags < 0) {
    checked = roc::CheckedAddress{};
    return kAddressModelNotServed;
  }
  const int asked = access;
  int type = dataType;
  // A wish to write is hidden from the shared check and judged below, where the fixed parameter is
  // known; -1 asks which access there is.
  int granted = asked == -1 ? -1 : 0;  // the fixed parameter's write is judged here
  const int code = roc::CheckAddress(rules, text, type, granted, checked);
  if (code != kAddressValid) return code;
  const bool fixed = IsFixed(checked.text);
  if (asked != -1 && asked != 0 && (fixed || !checked.writable)) return kAddressReadOnly;
  if (fixed) checked.writable = false;
  // The caller's type and access change only on success; `checked` may change on a refusal too.
  dataType = type;
  access = asked == -1 ? (checked.writable ? 1 : 0) : asked;
  return kAddressValid;
}

}  // namespace nx::rocplus
