// The one place where the server's parts are put together: every object that the parts built
// around the object model hand it, in one record. The application fills the record and
// installs it once at start-up, before the model runs; a slot it leaves null answers with its
// neutral stand-in and logs an error on its first use.
#pragma once

#include "server/model/channel_runtime/channel_runtime_services.h"
#include "server/model/devices/device_table_ui.h"
#include "server/model/dialogs/dialog_services.h"
#include "server/model/driver_host/channel_directory.h"
#include "server/model/driver_host/runtime_services.h"
#include "server/model/driver_host/service_slot.h"
#include "server/model/modem/phone_book.h"
#include "server/model/records/record_services.h"
#include "server/model/tags/tag_services.h"

namespace nx::composition {

struct ServerHooks {
  // The application object, the event log and the settings.
  model::host::RuntimeServices runtime;
  // The project's channels as the drivers' server callbacks find them: the project's
  // channel table.
  model::host::ChannelDirectory* channelDirectory = nullptr;
  // The logged-in user's rights and the network adapter list.
  model::RecordServices* records = nullptr;
  // The channel diagnostics window, the channel wizard and property sheet.
  model::ChannelServices* channels = nullptr;
  // The new-device wizard and the device property sheet.
  model::DeviceTableUi* deviceTableUi = nullptr;
  // The project's item service, the tag settings, the alias map and the tag dialogs.
  model::TagServices* tags = nullptr;
  // The project's undo list and the server's help.
  model::DialogServices* dialogs = nullptr;
  model::PhoneBookEditor phoneBookEditor = nullptr;
};

// Installs every slot from the record and returns what was installed before.
ServerHooks InstallServerHooks(ServerHooks hooks);

// Installs the record for the lifetime of the object (tests) and restores the previous one.
using ScopedServerHooks = model::host::ScopedInstall<ServerHooks, InstallServerHooks>;

}  // namespace nx::composition
