// Moved to tests/support/temp_folder.h; this path stays until the server's tests include it from there.
#pragma once

#include "tests/support/temp_folder.h"
