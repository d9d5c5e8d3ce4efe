#include "drivers/plc_protocols/common/westronics/tag_generation.h"

#include "common/values/datatype.h"
#include "drivers/kit/jobs/tag_builder.h"
#include "platform/mfc/cstring.h"

namespace nx::westronics {
namespace {

constexpr DWORD kScanRateMs = 100;

struct KindTexts {
  const WCHAR* group;
  const WCHAR* namePrefix;
  const WCHAR* description;  // with the point's number
};

constexpr KindTexts kTexts[] = {
    {u"PointData", u"PointData_", u"Point %d data value"},
    {u"PointDataScaleLow", u"PointDataScaleLow_", u"Point %d data scale (low end)"},
    {u"PointDataScaleHigh", u"PointDataScaleHigh_", u"Point %d data scale (high end)"},
};

}  // namespace

void GenerateTags(Model model, bool oneBy32, CTagDatabaseContainer& container) {
  kit::TagBuilder builder(container);
  for (const PointRun& run : PointTableOf(model, oneBy32)) {
    const KindTexts& texts = kTexts[static_cast<std::size_t>(run.kind)];
    const DATATYPE type = run.type == PointType::Float ? DATATYPE_FLOAT : DATATYPE_SHORT;
    for (int i = 0; i < run.count; ++i) {
      const int number = i + 1;
      CString name;
      name.Format(u"%s%03d", texts.namePrefix, number);
      CString address;
      address.Format(u"%d%05d", static_cast<int>(run.area), run.base + i * run.stride);
      CString description;
      description.Format(texts.description, number);
      builder.Add(texts.group, name, address, description, type, kScanRateMs, run.writable ? 1 : 0);
    }
  }
}

}  // namespace nx::westronics
