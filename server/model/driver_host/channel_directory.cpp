#include "server/model/driver_host/channel_directory.h"

namespace nx::model::host {
namespace {

// The channels of a server whose application has installed no directory: none.
class NeutralChannelDirectory final : public ChannelDirectory {
 public:
  std::vector<DriverChannel> ListChannels() override { return {}; }
};

NeutralChannelDirectory g_neutralDirectory;
ServiceSlot<ChannelDirectory> g_directory{"the channel directory", g_neutralDirectory};

}  // namespace

ChannelDirectory* InstallChannelDirectory(ChannelDirectory* directory) { return g_directory.Install(directory); }

ChannelDirectory& ProjectChannels() { return g_directory.Get(); }

}  // namespace nx::model::host
