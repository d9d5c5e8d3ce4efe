// The ROC Plus driver's channel page IDs (its device pages are the ROC drivers' own,
// common/roc/pages).
#pragma once

#include "platform/win/types.h"

namespace nx::rocplus_ser::pages {

inline constexpr UINT kDriverSetupWizard = 20746;
inline constexpr UINT kDriverSetupProperty = 30746;

}  // namespace nx::rocplus_ser::pages
