// Everything a driver sees of the server: the configuration records it is handed (channels,
// devices, tag groups, tags), the model records it fills, its custom properties, the container
// of generated tags, the shared enumerations and the driver information block. Drivers call
// only the virtual operations of the server's classes.
#pragma once

#include "common/contract/channel.h"
#include "common/contract/com_params.h"
#include "common/contract/custom_prop.h"
#include "common/contract/device.h"
#include "common/contract/driver_info.h"
#include "common/contract/enums.h"
#include "common/contract/hint.h"
#include "common/contract/item.h"
#include "common/contract/model_info.h"
#include "common/contract/modem_config.h"
#include "common/contract/tag.h"
#include "common/contract/tag_database_container.h"
#include "common/contract/tag_group.h"
#include "common/tables/table.h"
#include "common/tables/table_obj.h"
