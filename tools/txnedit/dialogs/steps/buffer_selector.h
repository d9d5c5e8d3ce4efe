// The buffer selector of the step dialogs: option buttons that choose a buffer kind, with a
// number edit and spin beside the scratch and the global buffer options. Numbers are shown
// 1 to 256 and kept as the slot (number - 1), unless the selector keeps them as numbers. A
// stored kind the selector does not offer selects no option, and no selection leaves the
// stored kind as it was. Each number edit is enabled only while its option is selected.
#pragma once

#include <initializer_list>
#include <vector>

#include "platform/win/types.h"
#include "tools/txnedit/model/steps.h"

class CDataExchange;

namespace nx::txnedit::steps {

class CTxnStepDialog;

class BufferSelector {
 public:
  // The option of kind k is ids::kBufferOption + k, the number edits ids::kScratchNumber and
  // ids::kGlobalNumber, each followed by its spin; a dialog's `second` selector uses the
  // ids::kSecond... IDs.
  BufferSelector(std::initializer_list<DWORD> kinds, bool second = false);

  // Registers the number edits (at most `maxChars` characters) and makes the option clicks
  // apply the dialog's rules.
  void Attach(CTxnStepDialog& dialog, int maxChars = 4);

  void Load(const txn::BufferRef& buffer);
  // Numbers kept as they are shown (Handle Escape Characters).
  void LoadNumbers(DWORD kind, DWORD scratchNumber, DWORD globalNumber);
  void Store(txn::BufferRef& buffer) const;

  // The options and number edits; `checkNumbers` false leaves out the range checks.
  void Exchange(CDataExchange* dx, CTxnStepDialog& dialog, bool checkNumbers = true);
  // Each number edit and its spin enabled only with its option.
  void ApplyRules(CTxnStepDialog& dialog) const;

  // The kind of the option read back last, or -1 with none.
  long SelectedKind() const;
  // The kind of the option checked now, or -1 with none.
  long CheckedKind(const CTxnStepDialog& dialog) const;
  UINT ScratchNumber() const { return m_scratch; }
  UINT GlobalNumber() const { return m_global; }
  UINT OptionId(DWORD kind) const { return m_firstOption + kind; }
  bool Offers(DWORD kind) const;
  // Whether both select the same buffer: the same option, and for scratch and global
  // buffers the same number.
  bool SameBuffer(const BufferSelector& other) const;

 private:
  std::vector<DWORD> m_kinds;
  UINT m_firstOption;
  UINT m_scratchEdit;
  UINT m_globalEdit;
  long m_kind = -1;
  UINT m_scratch = 1;
  UINT m_global = 1;
};

}  // namespace nx::txnedit::steps
