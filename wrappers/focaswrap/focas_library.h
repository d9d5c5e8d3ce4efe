// The Fwlib32 functions the Focas wrappers forward to, in binding order: the common ones
// first, then those only "focaswrapx_u.edl" offers.
#pragma once

#include <cstddef>

#include "wrappers/wrapper_support/vendor_library.h"

namespace focas {

enum Target : std::size_t {
  kAllclibHndl2,
  kAllclibHndl3,
  kFreelibHndl,
  kSetTimeout,
  kRdNodeNum,
  kRdTofs,
  kWrTofs,
  kRdZofs,
  kWrZofs,
  kRdMacro,
  kWrMacro,
  kRdMacroR,
  kWrMacroR,
  kPmcRdPmcRng,
  kPmcWrPmcRng,
  kCommonTargetCount,
  kGetDtailErr = kCommonTargetCount,
  kWrUnsolicPrm,
  kUnsolicStart,
  kUnsolicStop,
  kRdUnsolicMsg,
  kAllTargetCount,
};

inline constexpr const char* kTargetNames[kAllTargetCount] = {
    "cnc_allclibhndl2", "cnc_allclibhndl3", "cnc_freelibhndl",  "cnc_settimeout",  "cnc_rdnodenum",
    "cnc_rdtofs",       "cnc_wrtofs",       "cnc_rdzofs",       "cnc_wrzofs",      "cnc_rdmacro",
    "cnc_wrmacro",      "cnc_rdmacror",     "cnc_wrmacror",     "pmc_rdpmcrng",    "pmc_wrpmcrng",
    "cnc_getdtailerr",  "cnc_wrunsolicprm", "cnc_unsolicstart", "cnc_unsolicstop", "cnc_rdunsolicmsg",
};

inline constexpr char16_t kLibraryName[] = u"Fwlib32";

// The wrapper module's binding of the library.
CVendorLibrary& Library();

}  // namespace focas
