// The OPC server list service (CLSID_OpcServerList): which classes on this computer are OPC
// servers of the categories asked for, their ProgIDs and descriptions, and the class of a
// ProgID, as the registry store and the component categories hold them. Clients create it
// like any class, by CLSID; whoever serves the computer registers its class object.
#pragma once

#include "platform/com/unknown.h"

namespace nx::opc {

// The class object (an IClassFactory) of the server list: one per process, never destroyed.
// Its objects answer IOPCServerList and IOPCServerList2.
IUnknown* ServerListClassObject();

// Registers the class object for in-process and local activation; *cookie for
// CoRevokeClassObject.
HRESULT RegisterServerList(DWORD* cookie);

}  // namespace nx::opc
