// The settings the server keeps with each DirectNet device: the tag import settings of the
// DirectLOGIC drivers, in XML as "TagImportSettings" with the file and the descriptions switch.
// The XML has no element for the file's kind: a load takes it from the file's name.
#pragma once

#include "drivers/adkoyo/common/tag_import_prop.h"

namespace nx::directnet {

class CDirectNetDeviceProp final : public adkoyo::CTagImportProp {
 public:
  // The defaults; with `source`, a copy of its settings.
  CDirectNetDeviceProp(CTableObj* owner, CDirectNetDeviceProp* source);
};

}  // namespace nx::directnet
