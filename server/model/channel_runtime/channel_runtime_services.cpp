/*
 * Keeps the single slot through which channel code reaches its services: InstallChannelServices
 * changes what it holds and Channels reads it on each call.
 */
#include "server/model/channel_runtime/channel_runtime_services.h"

#include "platform/sync/thread.h"

namespace nx::model {
namespace {

class NeutralChannelServices final : public ChannelServices {
 public:
  // Null leaves ShowDiagnostics without a window, which the channel treats as diagnostics not
  // being shown.
  ChannelDiagnosticsWindow* CreateDiagnosticsWindow(CChannel*) override { return nullptr; }
  CChannel* RunNewChannelWizard(CChannelTable*, CWnd*, CDriver*) override { return nullptr; }
  bool RunNewChannelProperties(CChannelTable*, CChannel*, CWnd*) override { return false; }
  void EditChannel(CChannelTable*, CChannel*, CWnd*) override {}
  void Pause(DWORD milliseconds) override { ::Sleep(milliseconds); }
};

// Defined before the slot, which is built with a reference to it.
NeutralChannelServices g_neutral;
host::ServiceSlot<ChannelServices> g_slot{"the channel services", g_neutral};

}  // namespace

ChannelServices* InstallChannelServices(ChannelServices* services) { return g_slot.Install(services); }

ChannelServices& Channels() { return g_slot.Get(); }

}  // namespace nx::model
