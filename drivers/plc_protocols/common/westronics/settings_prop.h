// The base of both Westronics drivers' device settings objects: the kit's settings object over
// the driver's settings `S` (which has `oneBy32`), and the watch of when the device's tags are
// generated on their own (regeneration.h), told of every load.
#pragma once

#include "drivers/kit/settings/schema_prop.h"
#include "drivers/plc_protocols/common/westronics/models.h"
#include "drivers/plc_protocols/common/westronics/regeneration.h"
#include "platform/files/file.h"

namespace nx::westronics {

template <class S, Grammar kGrammar>
class CWestronicsSettingsProp : public kit::SchemaProp<S> {
 public:
  using kit::SchemaProp<S>::SchemaProp;

  // A load from memory (no file handle) is a device's copy.
  int Load(CFile* file) override {
    const int result = kit::SchemaProp<S>::Load(file);
    const bool oneBy32 = this->Get().oneBy32;
    const int model = OwnerModelIndex(kGrammar, this->GetOwner());
    kit::PropLock lock(*this);
    m_regeneration.Loaded(model, oneBy32, file->m_hFile == CFile::hFileNull);
    return result;
  }

  // Whether the device's tags are to be generated now; the ask is cleared.
  bool TakeRegeneration() {
    const bool oneBy32 = this->Get().oneBy32;
    const int model = OwnerModelIndex(kGrammar, this->GetOwner());
    kit::PropLock lock(*this);
    return m_regeneration.Take(DeviceModel(kGrammar, model), model, oneBy32);
  }

 private:
  RegenerationWatch m_regeneration;
};

}  // namespace nx::westronics
