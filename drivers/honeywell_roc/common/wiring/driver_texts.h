// A ROC driver's string table: the texts it has of its own (its name and the summary lines it
// starts or ends otherwise), then those both ROC drivers share.
#pragma once

#include <span>
#include <vector>

#include "platform/resources/string_table.h"

namespace nx::roc::wiring {

std::vector<resources::StringEntry> WithSharedTexts(std::span<const resources::StringEntry> own);

}  // namespace nx::roc::wiring
