#include "drivers/honeywell_roc/rocplus_ser/generation.h"

#include <string_view>

#include "drivers/honeywell_roc/common/rocplus/catalogue_check.h"
#include "drivers/honeywell_roc/common/rocplus/generation_rows.h"
#include "drivers/honeywell_roc/rocplus_ser/models.h"

namespace nx::rocplus_ser {
namespace {

constexpr std::u16string_view kSkippedNames[] = {u"Not Used"};
constexpr int kLowestPointType = 60;

std::vector<roc::ParameterRow> OnlineRows(const roc::DevicePoints& points) {
  return rocplus::CatalogueRows(Catalogue(), points);
}

const char* BitName(int pointType, int parameter, int bit, float firmware) {
  const rocplus::BitName* name = BitNames().Find(pointType, parameter, bit, firmware);
  return name != nullptr ? name->name.c_str() : nullptr;
}

}  // namespace

const roc::GenerationRules& GenerationRules() {
  static const roc::GenerationRules rules{
      .parameterQuery = u"Select * from tParameters",
      .lowestPointType = kLowestPointType,
      .skippedNames = kSkippedNames,
      .typeFromRow = false,
      .versionQuery = u"Select Version from tVersion",
      .bitName = BitName,
      .checkAddress = rocplus::CheckCatalogueAddress,
      .logicalNumbers = rocplus::LogicalNumbers,
      .onlineRows = OnlineRows,
  };
  return rules;
}

}  // namespace nx::rocplus_ser
