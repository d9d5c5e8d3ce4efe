// The settings the server keeps with each Ethernet module device: the module's UDP port and the
// tag import settings of the DirectLOGIC drivers. The record (version 1) adds the port behind
// the tag import fields; a version 0 record has none and keeps 28784. In XML the file and the
// descriptions switch stand in "TagImportSettings" and the port in "Communications"; the file's
// kind is kept in the record only. The bit-write mode the engine learns is never stored.
#pragma once

#include "drivers/adkoyo/common/tag_import_prop.h"

namespace nx::ecom {

class CEcomDeviceProp final : public adkoyo::CTagImportProp {
 public:
  // The defaults; with `source`, a copy of its settings.
  CEcomDeviceProp(CTableObj* owner, CEcomDeviceProp* source);
};

}  // namespace nx::ecom
