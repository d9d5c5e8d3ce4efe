// The Mitsubishi drivers' address hooks are the framework's (drivers/vallib_3/tag_address_hooks.h).
#pragma once

#include "drivers/vallib_3/tag_address_hooks.h"
