// The two character lists of Read Response (stop characters) and Handle Escape Characters
// (escape characters): the 256 character texts, and the chosen characters in order. The add
// button, or a double click on a character, appends it; the remove button removes the
// selected chosen one; either button without a selection shows 10029 and changes nothing.
#pragma once

#include <vector>

#include "platform/win/types.h"

namespace nx::txnedit::steps {

class CTxnStepDialog;

class CharacterLists {
 public:
  void Attach(CTxnStepDialog& dialog);
  void Fill(CTxnStepDialog& dialog, const std::vector<BYTE>& chosen);
  const std::vector<BYTE>& Chosen() const { return m_chosen; }
  void Enable(CTxnStepDialog& dialog, bool enable) const;

 private:
  void Add(CTxnStepDialog& dialog);
  void Remove(CTxnStepDialog& dialog);

  std::vector<BYTE> m_chosen;
};

}  // namespace nx::txnedit::steps
