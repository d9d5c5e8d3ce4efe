// The component categories in which OPC servers register, and the class of the OPC server
// list service, as the OPC Foundation publishes them.
#pragma once

#include "platform/com/categories.h"

// {63D5F430-CFE4-11D1-B2C8-0060083BA1FB}
extern const CATID CATID_OPCDAServer10;
// {63D5F432-CFE4-11D1-B2C8-0060083BA1FB}
extern const CATID CATID_OPCDAServer20;
// {CC603642-66D7-48F1-B69A-B625E73652D7}
extern const CATID CATID_OPCDAServer30;
// {A0C85BB8-4161-4FD6-8655-BB584601C9E0}
extern const CATID CATID_OPCDXServer10;

// {13486D51-4821-11D2-A494-3CB306C10000}
extern const CLSID CLSID_OpcServerList;
