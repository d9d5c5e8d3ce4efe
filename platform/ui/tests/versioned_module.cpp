// A module that states its version, for the version reader's tests.
#include "platform/resources/version.h"

namespace {

constexpr nx::resources::ModuleVersionRecord kVersion{
    .fileVersion = {4, 1, 0, 7}, .productVersion = {4, 1, 0, 0}, .fileDescription = u"Versioned Module"};
const nx::resources::ModuleVersionRegistrar kVersionRegistrar{kVersion};

}  // namespace
