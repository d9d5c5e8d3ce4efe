#include "server/model/driver_host/service_slot.h"

#include <cstdio>

namespace nx::model::host {

void ReportMissingService(const char* slotName) {
  std::fprintf(stderr, "nexhost: error: %s used before anything installed it; a neutral stand-in answers\n", slotName);
}

}  // namespace nx::model::host
