// The editor's document: the profile of the one device being edited, the link to the driver
// that started the editor, and the modified flag. It has no file of its own: the profile comes
// from the device swap file and goes back there, with the global data, on Update Server.
//
// Views and dialogs add model objects through AddObject and learn of changes through the
// view hints (ViewHint) sent to the installed view update.
#pragma once

#include <functional>

#include "platform/files/memory_file.h"
#include "tools/txnedit/editor/editor_globals.h"
#include "tools/txnedit/editor/editor_link.h"
#include "tools/txnedit/model/device_profile.h"
#include "tools/txnedit/model/memory_records.h"

namespace nx::txnedit {

enum class ViewHint : int {
  kDeviceProfile = 1,
  kRedraw = 2,
  kGroupAdded = 3,
  kGroupRemoved = 4,
  kGroupEdited = 5,
  kBlockAdded = 6,
  kBlockRemoved = 7,
  kBlockEdited = 8,
  kTagAdded = 9,
  kTagRemoved = 10,
  kTagEdited = 11,
  kTransactionAdded = 12,
  kStepAdded = 14,
  kGlobalProfile = 16,
  kFunctionBlockAdded = 18,
  kFunctionBlockRemoved = 19,
  kFunctionBlockEdited = 20,
  kFunctionStepAdded = 21,
  kFunctionTransactionAdded = 23,
};

using ViewUpdate = std::function<void(ViewHint hint, CTableObj* object)>;

// How long the driver has to confirm a hand-over, per round, and how many rounds it gets.
inline constexpr DWORD kConfirmationRoundMs = 30000;
inline constexpr int kConfirmationRounds = 3;

class CGADocument {
 public:
  CGADocument(CTxnEditorLink& link, TxnEditorGlobals& globals);

  txn::CTxnDeviceProfile& GetDeviceProfile() { return m_profile; }
  bool IsUnsolicitedMode() const { return m_profile.GetUnsolicitedMode() != 0; }
  bool IsModified() const { return m_modified; }
  void SetModified(bool modified) { m_modified = modified; }
  void SetViewUpdate(ViewUpdate update) { m_viewUpdate = std::move(update); }
  void UpdateAllViews(ViewHint hint, CTableObj* object) const;
  TxnEditorGlobals& Globals() { return m_globals; }

  // The editor's own clipboard, shared by the tree and the step list (the system clipboard is
  // not used): a u32 kind, then the copied records.
  CFile& Clipboard() { return m_clipboard; }
  txn::ClipboardKind ClipboardKind();

  // The device swap file through the link.
  bool OpenSwapFile() { return m_link.OpenSwapFile(); }
  // The header (versions 0 to 2) and the profile; false (the profile left empty) for a bad
  // magic, a newer version or a damaged record.
  bool LoadFromSwapFile(CFile* file);
  // Reads the link's swap file; refreshes the views only when that worked.
  void ReloadFromSwapFile();
  bool SaveToSwapFile(CFile* file);

  // Hands the modified profile to the driver: writes the device swap file, asks for
  // clearance and waits for the driver's confirmation. True (at once) when nothing changed.
  bool UpdateServer();
  // The one way views and dialogs add a group, block, tag, transaction, step or function
  // block to `parent`; false (the object deleted when `deleteOnFailure`) when refused.
  bool AddObject(CTableObj* parent, CTableObj* object, int index, bool deleteOnFailure);

  // The commands New Tag Database, New Global Data and Update Server; the last tells whether
  // the editor is to close (also when nothing was modified).
  void OnNewTagDatabase();
  void OnNewGlobalData();
  bool OnUpdateServer();
  // The close request: whether the editor may close now, after asking whether to update the
  // server first (and doing so).
  bool CanClose();
  // The document's end: tells the driver the editor run is over.
  void OnCloseDocument() { m_link.SignalClosed(); }

 private:
  bool AddGroupOrBlock(CTableObj* parent, CTableObj* object, bool& tooDeep);
  bool WaitForConfirmation(nx::sync::NamedEvent& confirmation);

  CTxnEditorLink& m_link;
  TxnEditorGlobals& m_globals;
  txn::CTxnDeviceProfile m_profile;
  bool m_modified = false;
  bool m_closing = false;
  ViewUpdate m_viewUpdate;
  CMemFile m_clipboard{1024};
};

}  // namespace nx::txnedit
