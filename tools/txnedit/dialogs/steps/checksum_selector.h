// The type and format lists of the checksum dialogs: the type list holds the checksum types,
// and the format list the formats of the selected type's width, refilled when the type
// changes (the working format keeps its code when the new list has it, else takes the
// first entry's).
#pragma once

#include "platform/win/types.h"
#include "tools/txnedit/dialogs/steps/format_selector.h"

namespace nx::txnedit::steps {

class CTxnStepDialog;

class CheckSumSelector {
 public:
  explicit CheckSumSelector(const txn::CTxnDataFormat& format) : m_format(format) {}

  void Attach(CTxnStepDialog& dialog);
  void Fill(CTxnStepDialog& dialog, DWORD kind);
  void ApplyRules(CTxnStepDialog& dialog) const { m_format.ApplyRules(dialog); }
  DWORD SelectedKind(const CTxnStepDialog& dialog) const;
  void StoreFormat(txn::CTxnDataFormat& format) const { m_format.Store(format); }

 private:
  void FillFormats(CTxnStepDialog& dialog);

  FormatSelector m_format;
};

}  // namespace nx::txnedit::steps
