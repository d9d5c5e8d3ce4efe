// The entry through which a program opens the OPC test client's main window in its own
// process: the module "opctarvel.dll" exports "OpcTarvelOpen" and "OpcTarvelClose" with C
// linkage, which take the start record and give the results of the data exchange client's
// entry (common/contract/dxclient_entry.h). Both run on the caller's user-interface thread,
// which then serves the client's windows. The parameter "-autobuild=<ProgID>" (the ProgID in
// double quotation marks or not) connects to that server and builds its groups at once.
#pragma once

#include "common/contract/dxclient_entry.h"

inline constexpr const WCHAR* kOpcTarvelModuleName = u"opctarvel.dll";
inline constexpr const char* kOpcTarvelOpenName = "OpcTarvelOpen";
inline constexpr const char* kOpcTarvelCloseName = "OpcTarvelClose";
