// A device's tag database from an L5K file, the text export of a Logix controller project: the
// file's user-defined types and add-on instructions are read into a type dictionary, every
// controller and program tag becomes generated tags at once (tag_naming.h), and alias tags
// follow once the types of their targets are known. Modules, routines, tasks and encoded data
// are read past. The import works on the file's bytes, line by line, and never loops: a type
// name is searched for forward at most once per run.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/values/datatype.h"
#include "drivers/ab_pccc/cipnet/generation/tag_naming.h"
#include "drivers/ab_pccc/cipnet/settings/driver_services.h"
#include "drivers/kit/jobs/tag_builder.h"

namespace nx::cipnet {

enum class L5kResult : int { Done = 1, NotOpened = 3, Invalid = 4, Unexpected = 5, LowResources = 6 };

// The text of a result for the log (6002, 6037, 6036 or 6038); 0 for Done.
UINT L5kResultMessage(L5kResult result);

// The atomic type that stands for a server data type: SINT, INT, DINT, REAL, DREAL or BOOL.
const LogixDataType& DefaultAtomicType(int dataType);

struct L5kImportSettings {
  TagGenerationSettings generation;  // its fromFile is taken as set
  bool descriptions = true;          // the device shows descriptions (else none is read)
  int defaultDataType = DATATYPE_FLOAT;
};

// The import of a file's contents; the entries generated before an invalid end stay.
L5kResult ImportL5k(std::string_view contents, const L5kImportSettings& settings, kit::TagBuilder& builder,
                    std::uint32_t& renameSequence, const DriverServices& services);
// The same from a file: NotOpened when it cannot be read.
L5kResult ImportL5kFile(const std::u16string& path, const L5kImportSettings& settings, kit::TagBuilder& builder,
                        std::uint32_t& renameSequence, const DriverServices& services);

}  // namespace nx::cipnet
