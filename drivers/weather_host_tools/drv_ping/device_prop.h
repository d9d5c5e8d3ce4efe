// The ping device's settings object: nothing stored beyond the base part (version 1); it
// carries whether the device waits for its Status and RoundTripTime tags to be generated, which
// the new-device wizard sets and the channel's tick clears under the object's lock.
#pragma once

#include "common/contract/custom_prop.h"

namespace nx::ping {

class CPingDeviceProp final : public CCustomProp {
 public:
  static constexpr WORD kVersion = 1;

  // A copy of `source`'s base part and flag when one is given.
  CPingDeviceProp(CTableObj* device, CPingDeviceProp* source);

  void Copy(const CCustomProp& other) override;

  bool IsGenerationPending();
  void SetGenerationPending(bool pending);
  // Clears the flag; true when it was set.
  bool TakeGenerationPending();

 private:
  bool m_generationPending = false;  // under the object's lock
};

}  // namespace nx::ping
