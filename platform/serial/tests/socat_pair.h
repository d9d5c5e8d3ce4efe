// Moved to tests/peers/socat_pair.h; this path stays until the server's tests include it from there.
#pragma once

#include "tests/peers/socat_pair.h"
