// The columns of the tag view, for tags and for advanced tags: their titles, default widths,
// the text of each cell and the order each column sorts in (ties go by name).
#pragma once

#include "platform/mfc/cstring.h"
#include "platform/win/types.h"

class CAdvancedTag;
class CTag;

namespace nx::ui::main_window {

struct TagColumn {
  UINT title;  // string number
  int defaultWidth;
};

inline constexpr TagColumn kTagColumns[] = {
    {5183, 160},  // name: wide enough for the row's picture and a name of 20 letters
    {5175, 340},  // address: wide enough for a simulator function with its four arguments
    {5187, 80},   // data type
    {5176, 80},   // scan rate
    {5229, 80},   // scaling
    {5185, 240},  // description: the columns fit the tag view of a maximised window 1280 pixels wide
};
inline constexpr int kTagColumnCount = static_cast<int>(std::size(kTagColumns));

inline constexpr TagColumn kAdvancedTagColumns[] = {
    {5183, 160},  // name, as the tags' own
    {5187, 80},   // data type
    {5185, 160},  // description
};
inline constexpr int kAdvancedTagColumnCount = static_cast<int>(std::size(kAdvancedTagColumns));

CString TagCellText(CTag& tag, int column);
CString AdvancedTagCellText(CAdvancedTag& tag, int column);
// Negative, zero or positive as `a` sorts before, with or after `b` by the column
// (ascending); equal cells go by name. Advanced tags sort by description or name only.
int CompareTags(CTag& a, CTag& b, int column);
int CompareAdvancedTags(CAdvancedTag& a, CAdvancedTag& b, int column);

}  // namespace nx::ui::main_window
