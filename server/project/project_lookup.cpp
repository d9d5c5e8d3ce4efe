// Lookups by dotted path: configured tags (also through an alias, the device's error tag and
// the tags of internal groups without their leading underscore), records of a given type,
// and the aliases that DDE topics name.
#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "common/contract/tag.h"
#include "common/contract/tag_group.h"
#include "server/computed/alias.h"
#include "server/model/driver_host/server_messages.h"
#include "server/model/tags/internal_tag.h"
#include "server/model/tags/item_path.h"
#include "server/project/project.h"
#include "server/project/project_lock.h"
#include "server/project/project_texts.h"

using nx::model::SplitItemPath;
using nx::project::ProjectLock;

namespace {

// The record of that name in the table when it is of that type, else null.
CTableObj* FindOfType(const CTable* table, const WCHAR* name, short type) {
  CTableObj* record = table != nullptr ? table->Find(name) : nullptr;
  // The type test is what makes the callers' downcasts valid, since a table may hold records of
  // other types.
  return record != nullptr && record->GetType() == type ? record : nullptr;
}

// The tag group at the dotted path below the device ("G1.G2"), or null.
CTagGroup* FindTagGroupBelow(CDevice* device, const CString& path) {
  // For "G1.G2" the device supplies G1 and the loop then asks G1 for G2. A missing group ends the
  // loop at once with null.
  auto step = SplitItemPath(path);
  CTagGroup* group = device->FindTagGroup(step.first);
  while (group != nullptr && step.hasRest) {
    step = SplitItemPath(step.rest);
    group = group->FindTagGroup(step.first);
  }
  return group;
}

}  // namespace

CTag* CProject::FindTag(const WCHAR* path) {
  const CString whole(path);
  // A double quote marks a driver address, whose periods do not separate segments, so no tag is
  // looked for.
  if (whole.Find(u'"') >= 0) return nullptr;
  // The last period separates the tag from its container: "Channel1.Device1.G1.Tag1" looks for
  // "Tag1" in "Channel1.Device1.G1".
  const int period = whole.ReverseFind(u'.');
  if (period < 0) return nullptr;
  CString container = whole.Left(period);
  const CString name = whole.Mid(period + 1);
  ProjectLock lock(*this);
  // An alias is tried only for a container of one segment, and here it comes before a channel of
  // the same name.
  if (container.Find(u'.') < 0) {
    if (CAlias* alias = FindAlias(container)) container = alias->GetMappedTo();
  }
  CTable* leaves = GetLeaves(container);
  if (leaves == nullptr) return nullptr;
  // A record of that exact name decides the outcome, even if it is not a tag; the substitutes
  // below apply only when there is none.
  if (CTableObj* record = leaves->Find(name))
    return record->GetType() == kRecordTag ? static_cast<CTag*>(record) : nullptr;
  CTableObj* owner = leaves->GetOwner();
  if (owner == nullptr) return nullptr;
  if (owner->GetType() == kRecordDevice && name.CompareNoCase(u"Error") == 0)
    return static_cast<CDevice*>(owner)->GetErrorTag();
  // In an internal group "Error" also finds "_Error". A name that already starts with an
  // underscore is not tried again, and the test for an empty name has to come before its first
  // character is read.
  if (owner->GetType() == kRecordTagGroup && static_cast<CTagGroup*>(owner)->IsInternal() && !name.IsEmpty() &&
      name[0] != u'_') {
    return static_cast<CTag*>(FindOfType(leaves, CString(u"_") + name, kRecordTag));
  }
  return nullptr;
}

CTableObj* CProject::FindObject(const WCHAR* path, short recordType) {
  const CString whole(path);
  CTableObj* found = nullptr;
  if (recordType == kRecordComputedTagGroup || recordType == kRecordComputedTag) {
    found = FindAdvancedObject(whole, recordType);
  } else {
    ProjectLock lock(*this);
    found = FindModelObject(whole, recordType);
  }
  // The lookups may return a record of another type, so the requested type is checked once here
  // for all of them.
  return found != nullptr && found->GetType() == recordType ? found : nullptr;
}

// Takes no lock itself; FindObject holds the project lock around it.
CTableObj* CProject::FindModelObject(const CString& path, short recordType) {
  const auto step = SplitItemPath(path);
  switch (recordType) {
    case kRecordChannel:
      return step.hasRest ? nullptr : FindChannel(path);
    case kRecordDevice: {
      CChannel* channel = step.hasRest ? FindChannel(step.first) : nullptr;
      // Everything after the channel is looked up as one device name, so a path that goes on below
      // the device is not cut back to it.
      return channel != nullptr ? channel->FindDevice(step.rest) : nullptr;
    }
    case kRecordTagGroup: {
      CChannel* channel = step.hasRest ? FindChannel(step.first) : nullptr;
      if (channel == nullptr) return nullptr;
      const auto below = SplitItemPath(step.rest);
      // Two segments: one of the channel's internal groups.
      if (!below.hasRest) return channel->FindTagGroup(below.first);
      CDevice* device = channel->FindDevice(below.first);
      return device != nullptr ? FindTagGroupBelow(device, below.rest) : nullptr;
    }
    case kRecordTag:
      return FindTag(path);
    default:
      return nullptr;
  }
}

CTableObj* CProject::FindAdvancedObject(const CString& path, short recordType) {
  if (recordType == kRecordComputedTag) {
    // A tag is found by way of its group: for "_AdvancedTags.G1.T1" the method calls itself for
    // "_AdvancedTags.G1" and then looks up "T1" in that group's table.
    const int period = path.ReverseFind(u'.');
    if (period < 0) return nullptr;
    const CString container = path.Left(period);
    auto* group = static_cast<CAdvancedTagGroup*>(FindAdvancedObject(container, kRecordComputedTagGroup));
    const int firstPeriod = container.Find(u'.');
    if (group == nullptr && firstPeriod >= 0) {
      // An alias in front of the group path stands for the group it is mapped to.
      if (CAlias* alias = static_cast<CAlias*>(m_aliases.Find(container.Left(firstPeriod))))
        group = static_cast<CAdvancedTagGroup*>(FindAdvancedObject(alias->GetMappedTo(), kRecordComputedTagGroup));
    }
    return group != nullptr ? FindOfType(&group->GetTags(), path.Mid(period + 1), kRecordComputedTag) : nullptr;
  }
  const auto step = SplitItemPath(path);
  if (step.first.CompareNoCase(kAdvancedTagsName) != 0) return nullptr;
  // The bare branch name stands for the root group itself, which lets tags directly below it be
  // found in the same way.
  if (!step.hasRest) return &m_advancedTags;
  CTable* tags = m_advancedTags.FindTagTable(step.rest);
  // The search yields a tag table, and the table's owner is the group wanted.
  return tags != nullptr ? tags->GetOwner() : nullptr;
}

bool CProject::IsAliasDefined(const WCHAR* name) {
  if (m_aliases.Find(name) != nullptr) return true;
  // Each failed call logs an event with the name, so this is not a silent test.
  LogEventById(nx::project::kEvtUnknownTopic, name);
  return false;
}
