#include "server/runtime/settings/tests/settings_test_support.h"
