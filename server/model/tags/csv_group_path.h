// The group path of a tag read from a CSV file: "Group.Sub.Tag" places the tag in group
// "Group", which is made when it does not exist yet, and leaves "Sub.Tag" to that group.
#pragma once

#include <functional>

#include "platform/win/types.h"

class CTag;
class CTagGroup;

namespace nx::model {

// Takes the first part of the tag's dotted name as the group it goes to: the tag keeps the
// rest of its name. The group is looked up with `find`; a missing one is made and handed to
// `add` (false: refused). Null when the name has no period. Throws -1 when the group name
// is empty or starts with "_" (logged with the file line) or when `add` refuses the group.
CTagGroup* TakeCsvGroup(CTag* tag, int line, const std::function<CTagGroup*(const WCHAR*)>& find,
                        const std::function<bool(CTagGroup*)>& add);

}  // namespace nx::model
