// A tag value as the 8-bit text that DDE clients read.
#pragma once

#include <string>

#include "server/model/tags/value.h"

namespace nx::dde {

std::string ValueAsAnsiText(const CValue& value);

}  // namespace nx::dde
