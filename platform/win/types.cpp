#include "platform/win/types.h"
