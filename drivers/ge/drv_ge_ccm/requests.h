// The CCM driver's headers and data blocks of a tag's reads and writes: where a read of a
// block, an array or a single value starts and its memory type, and each write's command,
// memory type, address and data, by model (Series Six and Series Five write bits their own
// way).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "drivers/protocols/ge/ccm_frames.h"

class CScanTag;

namespace nx::ge::ccm {

// The header of a read (target ID left to the caller).
protocols::ge::CcmHeader CcmReadHeader(const CScanTag& record);

struct CcmWrite {
  protocols::ge::CcmHeader header;
  std::vector<std::uint8_t> data;
  std::vector<std::uint8_t> image;  // what the tag's data hold once a register bit is written
};
// The write of the record's write value; `registerWord`: the register a bit goes into. None
// for a write without an encoding here (an array of BCD).
std::optional<CcmWrite> CcmWriteOf(const CScanTag& record, std::uint16_t registerWord);

}  // namespace nx::ge::ccm
