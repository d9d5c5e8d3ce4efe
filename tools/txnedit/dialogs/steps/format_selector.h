// The data format selector: a "&Format:" list whose entries carry format codes and a "Format
// &properties..." button, on a working copy of the step's data format. Choosing an entry sets
// the copy's code; the button is enabled for the codes 20, 21, 22 and 51 and opens the
// property dialog of the ASCII Integer (20) or ASCII Hex Integer (51) format on the copy.
#pragma once

#include <span>

#include "platform/win/types.h"
#include "tools/txnedit/model/data_format.h"

namespace nx::txnedit::steps {

class CTxnStepDialog;

class FormatSelector {
 public:
  explicit FormatSelector(const txn::CTxnDataFormat& format) : m_format(format) {}

  void Attach(CTxnStepDialog& dialog);
  // Fills the list with the codes and selects the working code, or the first entry when the
  // code is not among them (which the copy then takes).
  void Fill(CTxnStepDialog& dialog, std::span<const DWORD> codes);
  void ApplyRules(CTxnStepDialog& dialog) const;
  void Store(txn::CTxnDataFormat& format) const { format = m_format; }

 private:
  void OnChosen(CTxnStepDialog& dialog);

  txn::CTxnDataFormat m_format;
};

// The format lists of the dialogs.
namespace format_lists {
inline constexpr DWORD kCheckSum8[] = {0, 17, 20, 46, 48, 51};
inline constexpr DWORD kCheckSum16[] = {1, 2, 18, 20, 7, 51};
inline constexpr DWORD kCheckSum32[] = {3, 5, 19, 20, 7, 51};
inline constexpr DWORD kDeviceId[] = {0, 17, 20, 48, 51};
inline constexpr DWORD kEventCounter[] = {0, 17, 20, 48, 51, 1, 2, 18, 7};
}  // namespace format_lists

}  // namespace nx::txnedit::steps
