// The server tags of a device built from its profile: one entry per tag defined in it, in
// the group of the tag groups and blocks above it (joined with '\') and with its path below
// the device (joined with '.') as its address, which the driver's addresses resolve.
#pragma once

#include "drivers/kit/jobs/tag_builder.h"
#include "tools/txnedit/model/device_profile.h"

namespace nx::txndrv {

// Walks the profile depth first: the top-level groups, blocks and tags in table order, and
// in each group its nested groups, its blocks, then its own tags. Scan rate 100 ms.
void BuildTagDatabase(txn::CTxnDeviceProfile& profile, kit::TagBuilder& builder);

}  // namespace nx::txndrv
