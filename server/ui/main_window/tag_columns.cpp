#include "server/ui/main_window/tag_columns.h"

#include "common/contract/tag.h"
#include "common/values/datatype.h"
#include "platform/text/compare.h"
#include "server/computed/computed_tag.h"
#include "server/model/tags/scaling.h"

namespace nx::ui::main_window {
namespace {

LONG ScalingTypeOf(CTag& tag) {
  const CScaling* scaling = tag.GetScaling();
  return scaling != nullptr ? scaling->Type : 0;
}

template <typename T>
int Order(T a, T b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

}  // namespace

CString TagCellText(CTag& tag, int column) {
  switch (column) {
    case 0:
      return tag.GetName();
    case 1:
      return tag.GetAddress();
    case 2:
      return DataTypeName(tag.GetRawDataType());
    case 3: {
      CString text;
      text.Format(u"%u", tag.GetScanRate());
      return text;
    }
    case 4:
      return CScaling::GetScalingTypeName(ScalingTypeOf(tag));
    case 5:
      return tag.GetDescription();
    default:
      return CString();
  }
}

CString AdvancedTagCellText(CAdvancedTag& tag, int column) {
  switch (column) {
    case 0:
      return tag.GetName();
    case 1:
      return DataTypeName(tag.GetDataType());
    case 2:
      return tag.GetDescription();
    default:
      return CString();
  }
}

int CompareTags(CTag& a, CTag& b, int column) {
  int order = 0;
  switch (column) {
    case 1:
      order = lstrcmpW(a.GetAddress(), b.GetAddress());
      break;
    case 2:
      order = Order(static_cast<int>(a.GetRawDataType()), static_cast<int>(b.GetRawDataType()));
      break;
    case 3:
      order = Order(a.GetScanRate(), b.GetScanRate());
      break;
    case 4:
      order = lstrcmpW(CScaling::GetScalingTypeName(ScalingTypeOf(a)), CScaling::GetScalingTypeName(ScalingTypeOf(b)));
      break;
    case 5:
      order = lstrcmpW(a.GetDescription(), b.GetDescription());
      break;
    default:
      break;
  }
  return order != 0 ? order : lstrcmpW(a.GetName(), b.GetName());
}

int CompareAdvancedTags(CAdvancedTag& a, CAdvancedTag& b, int column) {
  const int order = column == 2 ? lstrcmpW(a.GetDescription(), b.GetDescription()) : 0;
  return order != 0 ? order : lstrcmpW(a.GetName(), b.GetName());
}

}  // namespace nx::ui::main_window
