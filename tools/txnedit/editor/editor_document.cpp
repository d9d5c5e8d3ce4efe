/*
 * Carries out the changes to the edited data and hands them to the driver. Additions run through
 * AddObject, which picks the container from the types of parent and object, tells the views and
 * sets m_modified. That one flag covers the device profile and the global data alike, and decides
 * whether the New commands, Update Server and closing have to ask the user. A hand-over writes the
 * swap file, obtains clearance, signals and then waits for confirmation; m_modified is cleared
 * only after the confirmation, so a failed attempt can be repeated.
 */
#include "tools/txnedit/editor/editor_document.h"

#include "platform/ui/message_box.h"
#include "platform/ui/wait_cursor.h"
#include "tools/txnedit/editor/editor_strings.h"
#include "tools/txnedit/model/editor_exchange.h"
#include "tools/txnedit/model/global_profile.h"
#include "tools/txnedit/model/model_types.h"
#include "tools/txnedit/model/tag.h"
#include "tools/txnedit/model/tag_group.h"
#include "tools/txnedit/model/transaction.h"

namespace nx::txnedit {
namespace {

// Callers pass MB_DEFBUTTON2 to make No the default where data would be lost or sent; 0 leaves Yes
// as the default.
bool AskYesNo(UINT text, UINT defaultButton) {
  return AfxMessageBox(text, MB_YESNO | MB_ICONQUESTION | defaultButton) == IDYES;
}

// Renames `object` in its own table until the other table of its level has no record of its
// name: groups and blocks of one level never share a name.
void KeepApart(CTable& own, CTable& other, CTableObj* object) {
  // A new name may collide with the other table again, so the lookup is repeated after each
  // rename. When no unique name can be made, the object keeps the name it has.
  while (other.Find(object->GetName()) != nullptr) {
    CString name = object->GetName();
    if (!own.MakeUniqueName(name)) return;
    object->SetName(name);
  }
}

}  // namespace

CGADocument::CGADocument(CTxnEditorLink& link, TxnEditorGlobals& globals) : m_link(link), m_globals(globals) {}

void CGADocument::UpdateAllViews(ViewHint hint, CTableObj* object) const {
  if (m_viewUpdate) m_viewUpdate(hint, object);
}

// Rewinds first, because the clipboard file is shared and its position is wherever the last user
// left it. Afterwards the position is just behind the kind, at the first copied record. Fewer than
// four bytes count as an empty clipboard.
txn::ClipboardKind CGADocument::ClipboardKind() {
  DWORD kind = 0;
  m_clipboard.SeekToBegin();
  if (m_clipboard.Read(&kind, sizeof kind) != sizeof kind) return txn::ClipboardKind::kEmpty;
  return static_cast<txn::ClipboardKind>(kind);
}

bool CGADocument::LoadFromSwapFile(CFile* file) {
  return file != nullptr && m_profile.LoadWithHeader(file, txn::ProfileVersions::kUpToCurrent);
}

// Without an open swap file the link gives null, which LoadFromSwapFile turns into false, and the
// views are left alone.
void CGADocument::ReloadFromSwapFile() {
  if (LoadFromSwapFile(m_link.SwapFile())) UpdateAllViews(ViewHint::kDeviceProfile, &m_profile);
}

bool CGADocument::SaveToSwapFile(CFile* file) { return file != nullptr && m_profile.SaveWithHeader(file); }

bool CGADocument::UpdateServer() {
  if (!m_modified) return true;
  CWaitCursor wait;
  // The confirmation event is opened before anything is written or asked: without it the driver's
  // answer could not be noticed.
  const auto confirmation = txn::OpenExchangeEvent(m_link.Scope(), txn::kGotUpdateEvent);
  if (confirmation == nullptr || !SaveToSwapFile(m_link.SwapFile())) {
    AfxMessageBox(strings::kTransferFailed, MB_ICONEXCLAMATION);
    return false;
  }
  // A confirmation left from an earlier, unanswered hand-over is not this one's.
  confirmation->Reset();
  switch (m_link.AskClearToUpdate()) {
    case Clearance::kRefused:
      AfxMessageBox(strings::kClientsConnected, MB_ICONEXCLAMATION);
      return false;
    case Clearance::kNoAnswer:
      AfxMessageBox(strings::kServerSilent, MB_ICONEXCLAMATION);
      return false;
    case Clearance::kClear:
      break;
  }
  // The signal comes after the file is written and the old confirmation is reset. Resetting after
  // the signal could wipe out a quick answer from the driver.
  m_link.SignalUpdateReady();
  if (!WaitForConfirmation(*confirmation)) return false;
  m_modified = false;
  return true;
}

// Each round that runs out says so; after the last the hand-over has failed and the editor
// stays open with its changes.
bool CGADocument::WaitForConfirmation(nx::sync::NamedEvent& confirmation) {
  for (int round = 0; round < kConfirmationRounds; ++round) {
    if (confirmation.Wait(kConfirmationRoundMs)) return round == 0;
    AfxMessageBox(strings::kTransferFailed, MB_ICONEXCLAMATION);
  }
  return false;
}

// The casts rely on GetType matching the real class, so a new type needs its own case here.
// `index` matters for steps alone. After a refusal with `deleteOnFailure` the caller's pointer is
// dead; without it the object is still the caller's to free.
bool CGADocument::AddObject(CTableObj* parent, CTableObj* object, int index, bool deleteOnFailure) {
  bool added = false;
  if (parent != nullptr && object != nullptr) {
    const short parentType = parent->GetType();
    switch (object->GetType()) {
      case txn::kTypeTagGroup:
      case txn::kTypeTagBlock: {
        bool tooDeep = false;
        added = AddGroupOrBlock(parent, object, tooDeep);
        // Nesting too deep deletes the object whatever the caller asked.
        if (tooDeep) deleteOnFailure = true;
        break;
      }
      case txn::kTypeTag: {
        auto* tag = static_cast<txn::CTxnTag*>(object);
        if (parentType == txn::kTypeDeviceProfile) added = m_profile.AddTag(tag);
        if (parentType == txn::kTypeTagGroup) added = static_cast<txn::CTxnTagGroup*>(parent)->AddTag(tag);
        if (parentType == txn::kTypeTagBlock) added = static_cast<txn::CTxnTagBlock*>(parent)->AddTag(tag);
        if (added) UpdateAllViews(ViewHint::kTagAdded, object);
        break;
      }
      case txn::kTypeTransaction: {
        auto* transaction = static_cast<txn::CTxnTransaction*>(object);
        if (parentType == txn::kTypeTagBlock) {
          added = static_cast<txn::CTxnTagBlock*>(parent)->AddTransaction(transaction);
        } else if (parentType == txn::kTypeTag) {
          added = static_cast<txn::CTxnTag*>(parent)->AddTransaction(transaction);
        } else if (parentType == txn::kTypeFunctionBlock) {
          // Add reports an index, so 0 is a success and a negative value a refusal.
          added = static_cast<txn::CTxnFunctionBlock*>(parent)->GetTransactions().Add(transaction) >= 0;
        }
        if (added) {
          UpdateAllViews(
              parentType == txn::kTypeFunctionBlock ? ViewHint::kFunctionTransactionAdded : ViewHint::kTransactionAdded,
              object);
        }
        break;
      }
      case txn::kTypeCommand:
        if (parentType == txn::kTypeTransaction) {
          auto* transaction = static_cast<txn::CTxnTransaction*>(parent);
          added = transaction->InsertCommand(static_cast<txn::CTxnCommand*>(object), index);
          // The same kind of transaction sits under tags, blocks and function blocks; its owner
          // decides which hint the views get.
          CTableObj* owner = transaction->GetParent();
          const bool functionBlock = owner != nullptr && owner->GetType() == txn::kTypeFunctionBlock;
          if (added) UpdateAllViews(functionBlock ? ViewHint::kFunctionStepAdded : ViewHint::kStepAdded, object);
        }
        break;
      case txn::kTypeFunctionBlock:
        if (parentType == txn::kTypeGlobalProfile) {
          // The block goes into the document's own global profile; the parent serves just to check
          // the type.
          added = m_globals.Profile().AddFunctionBlock(static_cast<txn::CTxnFunctionBlock*>(object));
          if (added) UpdateAllViews(ViewHint::kFunctionBlockAdded, object);
        }
        break;
      default:
        break;
    }
  }
  if (added) {
    m_modified = true;
  } else if (deleteOnFailure) {
    delete object;
  }
  return added;
}

// Groups and blocks go into the profile or into a group; a group tree or a block that would
// nest too deep is refused with 10010.
bool CGADocument::AddGroupOrBlock(CTableObj* parent, CTableObj* object, bool& tooDeep) {
  const bool group = object->GetType() == txn::kTypeTagGroup;
  CTable* groups = nullptr;
  CTable* blocks = nullptr;
  bool added = false;
  if (parent->GetType() == txn::kTypeDeviceProfile) {
    groups = &m_profile.GetTagGroups();
    blocks = &m_profile.GetTagBlocks();
    added = group ? m_profile.AddTagGroup(static_cast<txn::CTxnTagGroup*>(object))
                  : m_profile.AddTagBlock(static_cast<txn::CTxnTagBlock*>(object));
  } else if (parent->GetType() == txn::kTypeTagGroup) {
    auto* into = static_cast<txn::CTxnTagGroup*>(parent);
    // A group brings its whole tree along, so the depth of that tree is tested; a block is tested
    // like one more subgroup.
    const bool fits = group ? into->CanAddGroupTree(static_cast<txn::CTxnTagGroup*>(object)) : into->CanAddSubGroup();
    if (!fits) {
      AfxMessageBox(strings::kGroupNestingLimit, MB_ICONINFORMATION);
      tooDeep = true;
      return false;
    }
    groups = &into->GetSubGroups();
    blocks = &into->GetTagBlocks();
    added = group ? into->AddSubGroup(static_cast<txn::CTxnTagGroup*>(object))
                  : into->AddTagBlock(static_cast<txn::CTxnTagBlock*>(object));
  }
  // A refusal by the table itself leaves `tooDeep` false, so the caller's `deleteOnFailure` still
  // decides about the object.
  if (!added) return false;
  // The renaming happens once the object is in its table and before the views are told, so they
  // see the final name.
  if (group) {
    KeepApart(*groups, *blocks, object);
  } else {
    KeepApart(*blocks, *groups, object);
  }
  UpdateAllViews(group ? ViewHint::kGroupAdded : ViewHint::kBlockAdded, object);
  return true;
}

void CGADocument::OnNewTagDatabase() {
  const bool empty = m_profile.GetTagGroups().GetCount() == 0 && m_profile.GetTagBlocks().GetCount() == 0 &&
                     m_profile.GetTags().GetCount() == 0;
  // An empty profile with no pending change has nothing to lose, so the views are refreshed
  // without a question.
  if (!m_modified && empty) {
    UpdateAllViews(ViewHint::kDeviceProfile, &m_profile);
    return;
  }
  if (!AskYesNo(strings::kConfirmNewDatabase, MB_DEFBUTTON2)) return;
  m_profile.ClearAllBuffers();
  m_profile.RemoveAll();
  m_modified = true;
  UpdateAllViews(ViewHint::kDeviceProfile, &m_profile);
}

void CGADocument::OnNewGlobalData() {
  txn::CTxnGlobalProfile& global = m_globals.Profile();
  // The modified flag is shared, so a change to the device profile alone also brings up the
  // question here.
  if (!m_modified && global.GetFunctionBlocks().GetCount() == 0) {
    UpdateAllViews(ViewHint::kGlobalProfile, &global);
    return;
  }
  if (!AskYesNo(strings::kConfirmNewGlobals, MB_DEFBUTTON2)) return;
  global.RemoveAllFunctionBlocks();
  m_modified = true;
  UpdateAllViews(ViewHint::kGlobalProfile, &global);
}

bool CGADocument::OnUpdateServer() {
  if (m_modified) {
    if (!AskYesNo(strings::kConfirmUpdate, MB_DEFBUTTON2)) return false;
    // UpdateServer writes just the device profile, so the global data is saved separately, ahead
    // of the signal to the driver.
    m_globals.Save();
    if (!UpdateServer()) return false;
  }
  return true;
}

bool CGADocument::CanClose() {
  // Refuses a second close request while the first is still at work in UpdateServer, whose message
  // boxes let further messages in. A failed update clears the flag so that closing can be tried
  // again; after a true result it stays set.
  if (m_closing) return false;
  // Answering No still lets the editor close, without handing over the changes.
  const bool update = m_modified && AskYesNo(strings::kUpdateFirst, 0);
  m_closing = true;
  if (update && m_modified) {
    m_globals.Save();
    if (!UpdateServer()) {
      m_closing = false;
      return false;
    }
  }
  return true;
}

}  // namespace nx::txnedit
