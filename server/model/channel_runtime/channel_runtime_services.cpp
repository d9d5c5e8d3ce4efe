#include "server/model/channel_runtime/channel_runtime_services.h"

#include <atomic>

#include "platform/sync/thread.h"

namespace nx::model {
namespace {

class NeutralChannelServices final : public ChannelServices {
 public:
  ChannelDiagnosticsWindow* CreateDiagnosticsWindow(CChannel*) override { return nullptr; }
  CChannel* RunNewChannelWizard(CChannelTable*, CWnd*, CDriver*) override { return nullptr; }
  bool RunNewChannelProperties(CChannelTable*, CChannel*, CWnd*) override { return false; }
  void EditChannel(CChannelTable*, CChannel*, CWnd*) override {}
  void Pause(DWORD milliseconds) override { ::Sleep(milliseconds); }
};

NeutralChannelServices g_neutral;
std::atomic<ChannelServices*> g_installed{nullptr};

}  // namespace

ChannelServices* InstallChannelServices(ChannelServices* services) { return g_installed.exchange(services); }

ChannelServices& Channels() {
  ChannelServices* services = g_installed.load();
  return services != nullptr ? *services : g_neutral;
}

}  // namespace nx::model
