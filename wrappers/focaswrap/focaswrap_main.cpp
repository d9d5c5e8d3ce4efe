// The entry of "focaswrap_u.edl": binds the common functions only.
#include <span>

#include "wrappers/focaswrap/focas_library.h"
#include "wrappers/wrapper_support/wrapper_export.h"

NX_WRAPPER_EXPORT BOOL DllMain(HINSTANCE, DWORD reason, LPVOID) {
  return VendorWrapperMain(focas::Library(), reason, focas::kLibraryName,
                           std::span(focas::kTargetNames).first(focas::kCommonTargetCount));
}
