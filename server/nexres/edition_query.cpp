// The export of the resource file. The build chooses the edition (NX_NEXRES_EDITION).
#include "server/nexres/edition.h"

#ifndef NX_NEXRES_EDITION
#define NX_NEXRES_EDITION 0
#endif

extern "C" __attribute__((visibility("default"))) std::int32_t NexresEditionCode() { return NX_NEXRES_EDITION; }
