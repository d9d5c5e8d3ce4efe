/*
 * Reads the driver-wide options through the reader it is given, with the struct's initializers as
 * defaults.
 */
#include "drivers/ge/drv_ge_srtp/driver_options.h"

#include <algorithm>

namespace nx::ge::srtp {

DriverOptions ReadDriverOptions(const RegistryDwordReader& read) {
  DriverOptions options;
  options.useNewPdu = std::min<DWORD>(read(u"UseNewPDU", options.useNewPdu), 1);
  return options;
}

}  // namespace nx::ge::srtp
