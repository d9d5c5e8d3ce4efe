// The server's own COM registration under HKEY_CLASSES_ROOT of the registry store: the class
// as a local server started with " -opcrun", its ProgID, its AppID with DCOM defaults, and the
// OPC Data Access 1.0, 2.0 and 3.0 component categories.
#pragma once

#include "platform/com/guid.h"
#include "server/opc/opc_da_settings.h"
#include "server/opc/registration_record.h"
#include "server/opc/server_services.h"

namespace nx::opc {

// Resource string of the AppID's "RunAs" value.
inline constexpr UINT kRunAsString = 10500;

// Writes the entries; true when all were written. The first registration on a machine (no
// "Modified" value under the AppID) also writes the DCOM defaults and switches the setting
// "Use DCOM Configuartion For Security" off, so the process sets its own security.
bool SelfRegister(const CLSID& clsid, const OpcRegistrationRecord& record, COpcServerServices& services,
                  COpcDaSettings& settings);

// Deletes the entries, stopping at the first that cannot be deleted; true when all went. The
// program file's AppID key and the categories themselves stay.
bool SelfUnregister(const CLSID& clsid, const OpcRegistrationRecord& record);

// The program file's name taken from a command line: the part after the last path separator,
// cut after the first ".exe" ("C:\Dir\prog.exe -opcrun" gives "prog.exe"), or before the
// " -opcrun" switch where the name has no ".exe".
std::u16string ProgramFileName(const std::u16string& commandLine);

}  // namespace nx::opc
