#include "tools/txnedit/dialogs/steps/buffer_selector.h"

#include <algorithm>

#include "platform/ui/data_exchange.h"
#include "tools/txnedit/dialogs/steps/step_dialog.h"
#include "tools/txnedit/dialogs/steps/step_dialog_ids.h"

namespace nx::txnedit::steps {
namespace {

constexpr UINT kFirstNumber = 1;
constexpr UINT kLastNumber = 256;

}  // namespace

BufferSelector::BufferSelector(std::initializer_list<DWORD> kinds, bool second)
    : m_kinds(kinds),
      m_firstOption(second ? ids::kSecondBufferOption : ids::kBufferOption),
      m_scratchEdit(second ? ids::kSecondScratchNumber : ids::kScratchNumber),
      m_globalEdit(second ? ids::kSecondGlobalNumber : ids::kGlobalNumber) {}

bool BufferSelector::Offers(DWORD kind) const {
  return std::find(m_kinds.begin(), m_kinds.end(), kind) != m_kinds.end();
}

void BufferSelector::Attach(CTxnStepDialog& dialog, int maxChars) {
  // Each spin follows its edit's ID.
  if (Offers(txn::kBufferScratch))
    dialog.AddNumber(m_scratchEdit, m_scratchEdit + 1, kFirstNumber, kLastNumber, maxChars);
  if (Offers(txn::kBufferGlobal)) dialog.AddNumber(m_globalEdit, m_globalEdit + 1, kFirstNumber, kLastNumber, maxChars);
  for (DWORD kind : m_kinds) dialog.RulesFollow(OptionId(kind));
}

void BufferSelector::Load(const txn::BufferRef& buffer) {
  LoadNumbers(buffer.kind, buffer.scratchIndex + 1u, buffer.globalIndex + 1u);
}

void BufferSelector::LoadNumbers(DWORD kind, DWORD scratchNumber, DWORD globalNumber) {
  m_kind = Offers(kind) ? static_cast<long>(kind) : -1;
  m_scratch = scratchNumber;
  m_global = globalNumber;
}

void BufferSelector::Store(txn::BufferRef& buffer) const {
  if (m_kind >= 0) buffer.kind = static_cast<DWORD>(m_kind);
  buffer.scratchIndex = static_cast<WORD>(m_scratch - 1);
  buffer.globalIndex = static_cast<WORD>(m_global - 1);
}

void BufferSelector::Exchange(CDataExchange* dx, CTxnStepDialog& dialog, bool checkNumbers) {
  if (dx->m_bSaveAndValidate) {
    m_kind = CheckedKind(dialog);
  } else {
    for (DWORD kind : m_kinds)
      dialog.CheckDlgButton(static_cast<int>(OptionId(kind)),
                            m_kind == static_cast<long>(kind) ? BST_CHECKED : BST_UNCHECKED);
  }
  const auto exchange = [&](UINT edit, UINT& value) {
    if (checkNumbers)
      dialog.ExchangeNumber(dx, edit, value);
    else
      DDX_Text(dx, static_cast<int>(edit), value);
  };
  if (Offers(txn::kBufferScratch)) exchange(m_scratchEdit, m_scratch);
  if (Offers(txn::kBufferGlobal)) exchange(m_globalEdit, m_global);
}

void BufferSelector::ApplyRules(CTxnStepDialog& dialog) const {
  for (const DWORD kind : {txn::kBufferScratch, txn::kBufferGlobal}) {
    if (!Offers(kind)) continue;
    const UINT edit = kind == txn::kBufferScratch ? m_scratchEdit : m_globalEdit;
    const bool on = dialog.Checked(OptionId(kind));
    dialog.Enable(edit, on);
    dialog.Enable(edit + 1, on);
  }
}

long BufferSelector::SelectedKind() const { return m_kind; }

long BufferSelector::CheckedKind(const CTxnStepDialog& dialog) const {
  for (DWORD kind : m_kinds)
    if (dialog.Checked(OptionId(kind))) return static_cast<long>(kind);
  return -1;
}

bool BufferSelector::SameBuffer(const BufferSelector& other) const {
  if (m_kind < 0 || m_kind != other.m_kind) return false;
  if (m_kind == txn::kBufferScratch) return m_scratch == other.m_scratch;
  if (m_kind == txn::kBufferGlobal) return m_global == other.m_global;
  return true;
}

}  // namespace nx::txnedit::steps
