// The project's channels as the server callbacks reach them. The object model defines the
// channels and the project's channel table implements this; the application installs it at
// start-up, so the driver host itself holds no channel code and builds without the model.
#pragma once

#include <vector>

#include "platform/mfc/cstring.h"
#include "server/model/driver_host/service_slot.h"

class CChannel;

namespace nx::model::host {

// One channel and the name of the driver it runs on.
struct DriverChannel {
  CChannel* channel = nullptr;
  CString driverName;
};

class ChannelDirectory {
 public:
  virtual ~ChannelDirectory() = default;
  // Every channel of the project in channel-table order, listed under the table's lock.
  virtual std::vector<DriverChannel> ListChannels() = 0;
};

// Installs the directory (null: the neutral one, which lists no channel) and returns the
// previous one.
ChannelDirectory* InstallChannelDirectory(ChannelDirectory* directory);
ChannelDirectory& ProjectChannels();

using ScopedChannelDirectory = ScopedInstall<ChannelDirectory*, InstallChannelDirectory>;

}  // namespace nx::model::host
