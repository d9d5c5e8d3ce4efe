// The project root: it owns the channel table (channels, devices, tag groups, tags and client
// tags), the alias table, the root of the advanced tags ("_AdvancedTags") and, while the
// runtime is started, the "_System" tag group. Every client resolves, activates, writes and
// releases its items through it. The application holds exactly one project for the life of
// the process; closing or replacing a project empties it with Reset and the project files
// fill it again.
//
// Runtime: Start creates the system tags (with their 1-second thread), starts every channel
// and the advanced-tag thread (a pass every 100 ms); Stop undoes all three.
//
// Locking: the project lock is re-entrant and the outermost lock of the server (then the
// tables' and tags' own locks). It guards every member except the two threads. The lookups,
// browse and item operations take it themselves and may nest. IsAliasDefined and the
// advanced-tag step of the item resolution take no project lock (the alias table and the
// advanced tags have their own locks). The system-tag thread takes no project lock either:
// it reads the counts (atomics) and the path under its own small lock. Giving a client tag
// back to its driver (which may take the driver several attempts) runs after the project
// lock is released.
#pragma once

#include <atomic>
#include <mutex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "common/values/datatype.h"
#include "platform/mfc/cstring.h"
#include "platform/mfc/cstring_array.h"
#include "platform/sync/critical_section.h"
#include "platform/sync/ordered_mutex.h"
#include "platform/sync/paced_thread.h"
#include "platform/win/types.h"
#include "server/computed/alias_table.h"
#include "server/computed/computed_tag_group.h"
#include "server/computed/computed_tag_thread.h"
#include "server/model/channels/channel_table.h"
#include "server/model/tags/tag_group_table.h"
#include "server/project/edit_history.h"
#include "server/project/item_property.h"
#include "server/project/project_hosts.h"

class CAdvancedTag;
class CAlias;
class CChannel;
class CDevice;
class CDynamicTag;
class CItem;
class CScaling;
class CTag;
class CTagGroup;
class CTable;
class CTableObj;
class CTagTable;
class CFile;
class CPlugInManager;
class CStdioFile;
class CTapiManager;
class CXmlFile;

class CProject {
 public:
  // Bits of the flag word.
  enum : DWORD {
    kFlagHasFile = 0x01,  // loaded from or saved to a file
    kFlagNew = 0x02,      // new, not yet loaded from a file
    kFlagModified = 0x04,
    kFlagStarted = 0x08,              // between Start and Stop
    kFlagUndoOpen = 0x10,             // an undo record is open
    kFlagUndoApplying = 0x20,         // an undo record is being applied
    kFlagUnmodifiedAfterUndo = 0x40,  // counts as not modified after an undo
  };
  // The reserved first segments of dotted paths.
  static constexpr const WCHAR* kAdvancedTagsName = u"_AdvancedTags";
  static constexpr const WCHAR* kSystemGroupName = u"_System";
  static constexpr DWORD kSystemTagIntervalMs = 1000;

  // A new, empty project: flags kFlagNew, no title, path or comments, no system group.
  CProject();
  // Destroys the system tags when they exist; the runtime must be stopped before.
  ~CProject();
  CProject(const CProject&) = delete;
  CProject& operator=(const CProject&) = delete;

  // Empties the project for a new or another project: flags exactly kFlagNew, the default
  // title, no path or comments, no channels, aliases or advanced tags, both counts 0. The
  // "_System" group and the threads stay; items still attached are forgotten (the
  // application releases every item before it closes a project).
  void Reset();
  // Starts the runtime: the system tags (unless they exist), every channel and the
  // advanced-tag thread. Called once after each Stop.
  void Start();
  // Stops the runtime: the advanced-tag thread, the system tags and every channel. Never
  // throws; the started flag is always cleared.
  void Stop();

  // The configured tag at a dotted path ("Channel1.Device1.Tag1", "Alias.Tag1",
  // "_System.Time", "Channel1.Device1.Error"), or null.
  CTag* FindTag(const WCHAR* path);
  // True when an alias of that name exists; otherwise logs that the topic is unknown.
  bool IsAliasDefined(const WCHAR* name);
  // The record of that type (channel, device, tag group, tag, advanced tag group or advanced
  // tag) at the dotted path, or null. Advanced records are found without the project lock.
  CTableObj* FindObject(const WCHAR* path, short recordType);

  // ---- client items ----
  // Resolves the item ID to a tag and attaches the item (null: resolves only). `type` is the
  // data type asked for (Default: none) and comes back as the one the item receives;
  // `writable` comes back 1 or 0 (untouched for advanced tags); `rate` is the update rate
  // asked for (0: none); `complex` comes back 1 for a complex advanced tag. FALSE when the
  // ID names nothing usable; nothing is logged.
  BOOL ResolveItem(const WCHAR* itemId, DATATYPE& type, int& writable, DWORD rate, int& complex, CItem* item);
  BOOL AddItemReference(const WCHAR* itemId, DATATYPE& type, int& writable, DWORD rate, int& complex);

  // Changes the data type the attached item receives (the VARTYPE asked for; it comes back
  // as the type the item receives from now on, or keeps receiving). An item of a driver
  // tag moves to the client tag of the new type. FALSE when the type was not changed.
  BOOL ValidateItem(CItem* item, VARTYPE& type);
  // Detaches the item; FALSE when it was not attached.
  BOOL ReleaseItem(CItem* item);
  // Activates or deactivates the attached item (the driver starts or stops scanning its
  // tag); FALSE when it is not attached. An item is active or not: activating an active item
  // (or deactivating an inactive one) changes nothing. Releasing or moving an active item
  // deactivates it first (a moved item is activated again on its new tag), so that the
  // active-tag count stays right.
  BOOL ActivateItem(CItem* item, BOOL active);
  // Writes through the attached item; `handle` comes back with the write's completion.
  // `trusted` is set by the server's own writers. TRUE when the write was accepted; `result`
  // (may be null) receives S_OK, E_FAIL or OPC_E_BADRIGHTS, as the item's write answers.
  BOOL WriteItem(CItem* item, const VARIANT& value, DWORD handle, int trusted, HRESULT* result);
  // Asks for the attached item's current value again: an internal tag hands its stored value
  // to its items at once, an advanced tag refreshes itself (its result), and a scanned driver
  // tag of an enabled device is read by its driver at once (the framework makes the tag due
  // now); its value reaches the items when the read completes. FALSE for anything else (a tag
  // that is not scanned, a driver that is not loaded).
  BOOL RefreshItem(CItem* item);
  // Appends the item properties of the item's tag (a configured or client tag).
  void ResolveDdeItem(CItem* item, std::vector<nx::project::ItemProperty>& properties);

  // ---- browse of the tag namespace ----
  // Appends the names of the branches directly under the path ("" is the root).
  void GetBranches(const WCHAR* path, CStringArray& names);
  // The table of tags directly at the path (a tag table, or the table of an advanced tag
  // group), owned by its group; null when none.
  CTable* GetLeaves(const WCHAR* path);
  bool IsValidBranch(const WCHAR* path);

  // ---- the project lock ----
  void Lock() { m_lock.Lock(); }
  void Unlock() { m_lock.Unlock(); }

  // ---- members (under the project lock) ----
  DWORD GetFlags() const { return m_flags; }
  void SetFlags(DWORD flags) { m_flags = flags; }
  const CString& GetTitle() const { return m_title; }
  void SetTitleText(const WCHAR* title) { m_title = title; }
  const CString& GetComments() const { return m_comments; }
  // Edits of the title and comments: each marks the project modified when the text changes.
  void SetTitle(const WCHAR* title);
  void SetComments(const WCHAR* comments);
  void SetCommentsText(const WCHAR* comments) { m_comments = comments; }
  CString GetPath() const;
  void SetPath(const WCHAR* path);
  CAliasTable& GetAliasTable() { return m_aliases; }
  CChannelTable& GetChannelTable() { return m_channels; }
  CAdvancedTagGroup& GetAdvancedTagRoot() { return m_advancedTags; }
  // The "_System" group while the runtime is started, else null.
  CTagGroup* GetSystemGroup() const { return m_systemGroup; }
  DWORD GetReferencedTagCount() const { return m_referencedTags.load(); }
  DWORD GetActiveTagCount() const { return m_activeTags.load(); }

  // The application's hosts (null: none); set before Start.
  void SetHosts(const nx::project::ProjectHosts* hosts) { m_hosts = hosts; }
  // The history of edits that a reset and every save that is not a copy forget (null:
  // none); set by the project's editor for its lifetime.
  void SetEditHistory(nx::project::EditHistory* history) { m_editHistory = history; }
  void ForgetEditHistory() {
    if (m_editHistory != nullptr) m_editHistory->Clear();
  }

  // ---- project files (server/project/files): documents, CSV, state ----
  // Each takes the project lock for its whole run. The loads report failure by throwing
  // the int -1 after logging why; the saves return false at the first failing section.
  void Load(CFile& file);
  bool Save(CFile& file, bool copy);
  void LoadXml(CXmlFile& xml);
  bool SaveXml(CXmlFile& xml, bool copy, bool channelsOnly);
  void SaveGlobalDriverData(CFile& file);
  void LoadGlobalDriverData(CFile& file);
  bool SaveGlobalDriverDataXml(CXmlFile& xml, void* parent);
  void LoadGlobalDriverDataXml(CXmlFile& xml, void* parent);
  // Whether the file name is the base name, a driver's name and ".dev" run together.
  static bool IsLegacyDriverFile(const WCHAR* path, const WCHAR* baseName);
  bool LoadLegacyDriverFile(const WCHAR* path);
  void LoadLegacyModemFile(const WCHAR* path);
  bool IsModified();
  void GetChannelNames(CStringArray& names, bool startedOnly);
  void ExportCSV(CStdioFile& file, CTableObj* object);
  void ImportCSV(CStdioFile& file, CTableObj* target);
  // The plug-in manager whose sections the documents carry (null: none).
  void SetPlugInManager(CPlugInManager* plugIns) { m_plugIns = plugIns; }
  // The telephony manager that legacy modem files ask for line configurations (null: none).
  void SetTelephony(CTapiManager* telephony) { m_telephony = telephony; }
  // True while a document without the alias list is written.
  bool IsSavingChannelsOnly() const { return m_channelsOnly; }

 private:
  // Marks a successful load or save not made as a copy, of the file at `path`.
  void MarkSaved(const WCHAR* path);
  // After a load: the internal aliases that loading the channels and devices made again are
  // the project's own, not an edit, so the alias table and its records read as unmodified.
  void MarkAliasesLoaded();
  // The plug-in manager, or an empty one.
  CPlugInManager& PlugIns();
  // The legacy ".kdp" form after its header was found to be no binary project's.
  void LoadLegacy(CFile& file);
  CPlugInManager* m_plugIns = nullptr;
  CTapiManager* m_telephony = nullptr;
  bool m_channelsOnly = false;
  // ---- end of project files ----

 private:
  // Stores an edited text, marking the project modified when it changed.
  void ChangeText(CString& field, const WCHAR* text);
  // The system tags (their group, the tags and their thread).
  void CreateSystemTags();
  void DestroySystemTags();
  // Gives every system tag of the group its current value.
  void UpdateSystemTags(CTagGroup& group);

  // FindObject of an advanced tag group or advanced tag: through the advanced tags' own
  // locks, without the project lock.
  CTableObj* FindAdvancedObject(const CString& path, short recordType);
  // FindObject of the other record types, under the project lock.
  CTableObj* FindModelObject(const CString& path, short recordType);
  // The parts of ResolveItem (project_items.cpp).
  struct ItemRequest;
  BOOL ResolveAdvancedItem(const CString& itemId, ItemRequest& request);
  BOOL ResolveFoundTag(CTag* tag, const CString& path, bool rateChosen, ItemRequest& request);
  BOOL ResolveDynamicAddress(const CString& itemId, ItemRequest& request);
  BOOL ResolveOnChannel(CChannel* channel, const CString& remainder, CAlias* sameNameAlias, ItemRequest& request);
  BOOL AttachToClientTag(CDevice* device, CChannel* channel, const CString& address, const CString& description,
                         const CString& topic, const CScaling* scaling, int respect, ItemRequest& request);
  BOOL AttachItem(CTag* tag, CDevice* device, CChannel* channel, CDynamicTag* created, ItemRequest& request);
  // The advanced tag an item is attached to, or null.
  CAdvancedTag* AdvancedTagOf(CItem* item);
  // Detaches the item from its tag and counts the tag out when it was its last item; what
  // the tag's driver must take back comes back through `handBack`.
  struct HandBack {
    CTag* tag = nullptr;
    CChannel* channel = nullptr;
    void Run() const;
  };
  void DetachItem(CItem* item, CTag* tag, HandBack& handBack);
  // Activates or deactivates the attached item and keeps the active-tag count; FALSE when it
  // is not attached.
  BOOL ChangeActivation(CItem* item, bool active);
  // The name that write events give the item's tag.
  CString WriteEventName(CItem* item, CTableObj* tag);
  // Moves the item to the client tag of its device with that name (made like `from` when
  // missing); FALSE when the new tag refuses the item, which is then detached.
  BOOL MoveItem(CItem* item, CTag* from, const CString& name, DATATYPE rawType, const CScaling* scaling,
                HandBack& handBack);

  // Browse parts.
  CChannel* FindChannel(const CString& name);
  CAlias* FindAlias(const CString& name);
  // The hosts whose branches count now, in their order (the OPC DX host, then the data
  // logger host).
  // Calls `visit` for each of them until it returns true; true when one did.
  template <typename Visit>
  bool VisitBranchHosts(Visit visit) {
    if (m_hosts == nullptr) return false;
    for (nx::project::BranchHost* host : {m_hosts->dataExchange, m_hosts->dataLogger}) {
      if (host != nullptr && host->HasBranches() && visit(*host)) return true;
    }
    return false;
  }

  DWORD m_flags = kFlagNew;
  CString m_title;
  CString m_path;
  // The path is also read by the system-tag thread.
  mutable nx::sync::OrderedMutex m_pathLock{nx::sync::LockLevel::kServerState};
  CString m_comments;
  CAliasTable m_aliases;
  std::atomic<DWORD> m_referencedTags{0};
  std::atomic<DWORD> m_activeTags{0};
  CChannelTable m_channels;
  CAdvancedTagGroup m_advancedTags;
  CTagGroupTable m_systemGroups;
  CTagGroup* m_systemGroup = nullptr;
  const nx::project::ProjectHosts* m_hosts = nullptr;
  nx::project::EditHistory* m_editHistory = nullptr;
  // The items attached to advanced tags (their CItem holds no tag); a leaf lock.
  nx::sync::OrderedMutex m_advancedItemsLock{nx::sync::LockLevel::kServerState};
  std::unordered_map<CItem*, CAdvancedTag*> m_advancedItems;
  // The active items (under the project lock).
  std::unordered_set<CItem*> m_activeItems;
  CCriticalSection m_lock{nx::sync::LockLevel::kProject};
  // Last, so that they are gone before what their passes use.
  nx::sync::PacedThread m_systemTagThread{kSystemTagIntervalMs};
  CComputedTagThread m_advancedTagThread;
};
