// The settings the server keeps with each K-Sequence device: the tag import settings of the
// DirectLOGIC drivers, in XML as "VariableImportSettings" with the file, its kind and the
// descriptions switch.
#pragma once

#include "drivers/adkoyo/common/tag_import_prop.h"

namespace nx::ksequence {

class CKoyoSeqDeviceProp final : public adkoyo::CTagImportProp {
 public:
  // The defaults; with `source`, a copy of its settings.
  CKoyoSeqDeviceProp(CTableObj* owner, CKoyoSeqDeviceProp* source);
};

}  // namespace nx::ksequence
