// Moved to tests/support/value_conversion_table.h; this path stays until the server's tests include it from there.
#pragma once

#include "tests/support/value_conversion_table.h"
