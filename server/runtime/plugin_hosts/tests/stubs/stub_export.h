// How the stand-in plug-in modules export their entry points. A module built with
// NX_STUB_PARTIAL leaves out the entries wrapped in NX_STUB_OPTIONAL_ENTRY, to show which
// entry a host misses first.
#pragma once

#define STUB_EXPORT extern "C" __attribute__((visibility("default")))
