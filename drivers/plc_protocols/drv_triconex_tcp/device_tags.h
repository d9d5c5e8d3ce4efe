// The tag generation of a Triconex device from its settings (its import file and node, and
// which system tags it wants), the import's messages logged as warnings.
#pragma once

class CDevice;
class CTagDatabaseContainer;

namespace nx::triconex {

// Always true: what could be generated is handed over, even nothing.
bool GenerateDeviceTags(CDevice& device, CTagDatabaseContainer& tags);

}  // namespace nx::triconex
