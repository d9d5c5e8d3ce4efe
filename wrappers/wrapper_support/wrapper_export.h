// Marks a wrapper's exports: C linkage, visible from outside the module.
#pragma once

#define NX_WRAPPER_EXPORT extern "C" __attribute__((visibility("default")))
