// CChannel: what clients may browse below the channel (its visible internal groups and its
// devices) and which of its internal groups may have aliases.
#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "common/contract/driver_info.h"
#include "common/contract/tag_group.h"
#include "platform/mfc/cstring_array.h"
#include "server/model/channel_runtime/channel_runtime_devices.h"
#include "server/model/driver_host/driver.h"
#include "server/model/tags/item_path.h"
#include "server/model/tags/tag_group_table.h"

namespace model = nx::model;

// Compares by identity, not by name. The modem and phone book groups show only on a channel using
// a modem, the statistics group only with diagnostics enabled; other groups are visible.
bool CChannel::IsInternalGroupVisible(const CTagGroup* group) {
  if (group == m_groups[kModemGroup] || group == m_groups[kPhoneBookGroup]) return IsUsingModem();
  if (group == m_groups[kStatisticsGroup]) return AreDiagnosticsEnabled();
  return true;
}

bool CChannel::CanAlias(CTagGroup* group) { return IsInternalGroupVisible(group); }

void CChannel::GetBranches(const WCHAR* path, CStringArray& names) {
  const model::ItemPathStep step = model::SplitItemPath(path);
  // An empty path means the channel itself: its visible groups, then its devices, are appended to
  // the names already in the array.
  if (step.first.IsEmpty() && !step.hasRest) {
    for (int index = 0; index < m_internalGroups->GetCount(); ++index) {
      auto* group = static_cast<CTagGroup*>(m_internalGroups->GetAt(index));
      if (IsInternalGroupVisible(group)) names.Add(group->GetName());
    }
    for (CDevice* device : model::DevicesOf(GetDeviceTable())) names.Add(device->GetName());
    return;
  }
  // Only devices have branches of their own, so a first step that names no device adds nothing.
  if (CDevice* device = FindDevice(step.first)) device->GetBranches(step.rest, names);
}

CTagTable* CChannel::GetLeaves(const WCHAR* path) {
  const model::ItemPathStep step = model::SplitItemPath(path);
  if (step.first.IsEmpty() && !step.hasRest) return nullptr;
  if (!step.hasRest) {
    // A path of one step is tried as an internal group before a device, so a group hides a device
    // of the same name. A group that is not visible gives null and does not fall through to the
    // devices.
    if (CTagGroup* group = FindTagGroup(step.first)) {
      return IsInternalGroupVisible(group) ? group->GetTagTable() : nullptr;
    }
  }
  CDevice* device = FindDevice(step.first);
  return device != nullptr ? device->GetLeaves(step.rest) : nullptr;
}

// Depends on what the driver can do, not on whether the channel uses a modem now. The alias stays
// empty otherwise; for a channel named Ch1 it is "Ch1." followed by the modem group's name.
void CChannel::GetModemTopicAlias(CString& alias) {
  alias.Empty();
  if (m_driver == nullptr || m_driver->GetDriverInfo().dwInterfaceType != kInterfaceFrameworkPort ||
      (m_driver->GetFlags() & kDriverFlagModemLines) == 0) {
    return;
  }
  alias = GetName();
  alias += u'.';
  alias += m_groups[kModemGroup]->GetName();
}
