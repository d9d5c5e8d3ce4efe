// The alias list of the project: the dialog on the project's alias table, offering the
// channels, devices and tag groups of the project and its computed tag groups as targets.
#include <functional>
#include <vector>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "common/contract/tag_group.h"
#include "server/computed/alias_table.h"
#include "server/computed/computed_tag_group.h"
#include "server/computed/ui/alias_dialogs.h"
#include "server/model/channels/channel_table.h"
#include "server/model/devices/device_table.h"
#include "server/model/tags/tag_group_table.h"
#include "server/project/editing/project_editor.h"
#include "server/project/project.h"

namespace nx::project::editing {
namespace {

using nx::computed::views::AliasTarget;

// Fills in the name and path only; the callers add the children.
AliasTarget TargetOf(CTableObj& object) {
  AliasTarget target;
  target.name = object.GetName();
  object.GetQualifiedName(target.path);
  return target;
}

// The tag groups of the table and below, those that `offered` refuses left out (with
// their sub-groups).
void AddTagGroups(CTable* groups, std::vector<AliasTarget>& into, const std::function<bool(CTagGroup*)>& offered) {
  // An owner without a group table simply contributes no targets.
  if (groups == nullptr) return;
  for (CTableObj* record : groups->GetRecords()) {
    auto* group = static_cast<CTagGroup*>(record);
    if (!offered(group)) continue;
    AliasTarget target = TargetOf(*group);
    // The filter counts for the top level only: below an accepted group all sub-groups are taken.
    AddTagGroups(group->GetTagGroupTable(), target.children, [](CTagGroup*) { return true; });
    into.push_back(std::move(target));
  }
}

// Lists what lies below the group, not the group itself, so the caller makes the target for the
// root.
void AddAdvancedGroups(CAdvancedTagGroup& group, std::vector<AliasTarget>& into) {
  for (CTableObj* record : group.GetGroups().GetRecords()) {
    auto& child = static_cast<CAdvancedTagGroup&>(*record);
    AliasTarget target = TargetOf(child);
    AddAdvancedGroups(child, target.children);
    into.push_back(std::move(target));
  }
}

}  // namespace

// Builds the tree of targets anew at each call. Under a channel come its internal groups, if
// offered, and then its devices; under a device come its internal groups, if offered, and then its
// tag groups. The computed tag groups follow after the last channel.
std::vector<AliasTarget> AliasTargetsOf(CProject& project, bool offerOwnGroups) {
  std::vector<AliasTarget> targets;
  for (CTableObj* record : project.GetChannelTable().GetRecords()) {
    auto* channel = static_cast<CChannel*>(record);
    AliasTarget channelTarget = TargetOf(*channel);
    if (offerOwnGroups) {
      // The channel itself decides which of its internal groups can be aliased. The device does
      // the same for its groups below.
      AddTagGroups(channel->GetInternalTagGroups(), channelTarget.children,
                   [channel](CTagGroup* group) { return channel->CanAlias(group); });
    }
    // A channel without a device table still becomes a target, just without devices under it.
    if (CDeviceTable* devices = channel->GetDeviceTable()) {
      for (CTableObj* deviceRecord : devices->GetRecords()) {
        auto* device = static_cast<CDevice*>(deviceRecord);
        AliasTarget deviceTarget = TargetOf(*device);
        if (offerOwnGroups) {
          AddTagGroups(device->GetInternalTagGroups(), deviceTarget.children,
                       [device](CTagGroup* group) { return device->CanAlias(group); });
        }
        AddTagGroups(device->GetTagGroupTable(), deviceTarget.children, [](CTagGroup*) { return true; });
        // Moved in only once its children are complete, since deviceTarget is empty or unspecified
        // afterwards.
        channelTarget.children.push_back(std::move(deviceTarget));
      }
    }
    targets.push_back(std::move(channelTarget));
  }
  CAdvancedTagGroup& root = project.GetAdvancedTagRoot();
  // One tag directly in the root is enough to offer it, even though only groups are listed beneath
  // it: with one tag and no groups, the root appears without children.
  if (root.GetTags().GetCount() > 0 || root.GetGroups().GetCount() > 0) {
    AliasTarget rootTarget = TargetOf(root);
    AddAdvancedGroups(root, rootTarget.children);
    targets.push_back(std::move(rootTarget));
  }
  return targets;
}

void CProjectEditor::EditAliases(CWnd* parent) {
  // The dialog receives a function instead of a finished list, so it can ask for the targets
  // again. The function captures this editor, which must therefore exist for as long as the dialog
  // may call it.
  nx::computed::views::ShowAliasListDialog(
      m_project.GetAliasTable(), [this] { return AliasTargetsOf(m_project, false); }, m_project.GetPath(), parent);
}

}  // namespace nx::project::editing
