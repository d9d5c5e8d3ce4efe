/*
 * Takes one group off a tag's dotted name per call and returns the group that the tag goes to
 * next. The tag is renamed before the group is looked up, so it keeps the shortened name even when
 * the call throws.
 */
#include "server/model/tags/csv_group_path.h"

#include <algorithm>

#include "common/contract/tag.h"
#include "common/contract/tag_group.h"
#include "server/model/driver_host/server_messages.h"
#include "server/model/tags/tag_texts.h"

namespace nx::model {
namespace {

// The longest group name an imported tag's path may give.
constexpr int kMaxGroupNameChars = 256;

}  // namespace

CTagGroup* TakeCsvGroup(CTag* tag, int line, const std::function<CTagGroup*(const WCHAR*)>& find,
                        const std::function<bool(CTagGroup*)>& add) {
  const CString name(tag->GetName());
  const int dot = name.Find(u'.');
  if (dot < 0) return nullptr;
  const CString groupName = name.Left(std::min(dot, kMaxGroupNameChars));
  tag->SetName(name.Mid(dot + 1));
  if (CTagGroup* group = find(groupName)) return group;
  // Checked only after the lookup fails: a group that exists is returned whatever its name.
  if (groupName.IsEmpty() || groupName[0] == u'_') {
    LogEventById(kEvtCsvBadGroupName, line, static_cast<const WCHAR*>(groupName));
    throw -1;
  }
  auto* group = new CTagGroup(false, true);
  group->SetName(groupName);
  // Until add accepts the group, it belongs to this function, which must delete it before
  // throwing.
  if (!add(group)) {
    delete group;
    throw -1;
  }
  return group;
}

}  // namespace nx::model
