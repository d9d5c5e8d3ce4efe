/*
 * Passes each slot of the record to its own installer and gathers what the installers return into
 * a record of the same shape, so that installing the result again puts the earlier objects back.
 */
#include "server/composition/server_hooks.h"

namespace nx::composition {

ServerHooks InstallServerHooks(ServerHooks hooks) {
  return ServerHooks{
      .runtime = model::host::InstallRuntimeServices(hooks.runtime),
      .channelDirectory = model::host::InstallChannelDirectory(hooks.channelDirectory),
      .records = model::InstallRecordServices(hooks.records),
      .channels = model::InstallChannelServices(hooks.channels),
      .deviceTableUi = model::InstallDeviceTableUi(hooks.deviceTableUi),
      .tags = model::InstallTagServices(hooks.tags),
      .dialogs = model::InstallDialogServices(hooks.dialogs),
      .phoneBookEditor = model::InstallPhoneBookEditor(hooks.phoneBookEditor),
  };
}

}  // namespace nx::composition
