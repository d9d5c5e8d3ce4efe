// What the stand-in driver modules of the object model's tests share: how they export an
// entry point.
#pragma once

#define FIXTURE_EXPORT extern "C" __attribute__((visibility("default")))
