// What running channels and the channel table need of the parts of the server built around
// them: the channel diagnostics window, the channel wizard and property sheet, and the pause
// before generated tags are handed to the main window. The user interface installs its
// object here; until it does (and in tests that install none) a neutral stand-in answers: no
// window, dialogs cancelled, a real pause.
#pragma once

#include "platform/win/types.h"
#include "server/model/driver_host/service_slot.h"

class CChannel;
class CChannelTable;
class CDriver;
class CWnd;

namespace nx::model {

class ChannelDiagnosticsWindow;

class ChannelServices {
 public:
  virtual ~ChannelServices() = default;
  // Makes and shows the channel's diagnostics window; null when there is none.
  virtual ChannelDiagnosticsWindow* CreateDiagnosticsWindow(CChannel* channel) = 0;
  // Runs the new-channel wizard for the table and the driver; on Finish the wizard has added
  // the channel to the table and it comes back; null when the wizard did not finish.
  virtual CChannel* RunNewChannelWizard(CChannelTable* table, CWnd* parent, CDriver* driver) = 0;
  // Shows the properties of a channel about to be added; false when the user cancelled.
  virtual bool RunNewChannelProperties(CChannelTable* table, CChannel* channel, CWnd* parent) = 0;
  // Shows the properties of a channel of the table until the user closes them.
  virtual void EditChannel(CChannelTable* table, CChannel* channel, CWnd* parent) = 0;
  // Waits before generated tags go to the main window.
  virtual void Pause(DWORD milliseconds) = 0;
};

// Installs the services (null: the neutral stand-in) and returns the previous ones.
ChannelServices* InstallChannelServices(ChannelServices* services);
ChannelServices& Channels();

// Installs for the lifetime of the object.
using ScopedChannelServices = host::ScopedInstall<ChannelServices*, InstallChannelServices>;

}  // namespace nx::model
