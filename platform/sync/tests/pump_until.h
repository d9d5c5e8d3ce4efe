// Moved to tests/support/pump_until.h; this path stays until the server's tests include it from there.
#pragma once

#include "tests/support/pump_until.h"
