// The clipboard formats of the configuration objects, registered by name when the program
// starts; the copy and paste code of the configuration interface uses the numbers.
#pragma once

#include "platform/win/types.h"

extern const UINT g_cfChannel;           // "NexhostChannel"
extern const UINT g_cfDevice;            // "NexhostDevice"
extern const UINT g_cfTagGroup;          // "NexhostTagGroup"
extern const UINT g_cfTag;               // "NexhostTag"
extern const UINT g_cfAdvancedTagGroup;  // "NexhostAdvancedTagGroup": computed tag groups
extern const UINT g_cfAdvancedTag;       // "NexhostAdvancedTag": computed tags
extern const UINT g_cfLocalData;         // "NexhostLocalData"
