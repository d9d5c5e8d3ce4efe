// The computed ("advanced") tag: a tag whose value the server derives from other items of
// the project. Every kind (average, maximum, minimum, cumulative, ...) derives from this
// abstract record, which holds what they share: the kind, a description, an option flag,
// the list of client items that receive the result, and the count of active client items
// that starts (first activation) and stops (last deactivation) the computation.
//
// The virtual operations after those of CTableObj, in this order, are the same for every
// kind: GetDataType, Activate, Deactivate, Process, Refresh, References.
//
// Locking: every operation takes the record lock for its whole duration, Process included;
// a pass therefore hands its result to the client items while it holds the tag's lock, as a
// device tag does (see CItem: an item must not wait there for a thread that needs the same
// tag). The computed tag group's lock order is in computed_tag_group.h.
#pragma once

#include <memory>
#include <vector>

#include "common/tables/table_obj.h"
#include "common/values/datatype.h"
#include "platform/com/variant.h"
#include "platform/mfc/cstring.h"

class CItem;
class CTagValue;

class CAdvancedTag : public CTableObj {
 public:
  // Kind numbers; they are stored in project files.
  enum Kind : int {
    kComplex = 0,
    kDerived = 1,
    kCumulative = 2,
    kAverage = 3,
    kMaximum = 4,
    kMinimum = 5,
  };
  static constexpr unsigned short kRecordVersion = 1;

  CAdvancedTag(int kind, bool tracked);
  // Copies the configuration (record part, kind, description, option flag); the copy is
  // inactive, without client items.
  CAdvancedTag(const CAdvancedTag& other);
  ~CAdvancedTag() override;

  // The shared fields; each kind reads and writes its own after them.
  // XML: "Name" and the optional "Description". Binary: record head and name, description,
  // a reserved byte and the option flag.
  int Load(CXmlFile* xml, void* element, const WCHAR* prefix) override;
  int Load(CFile* file, bool settingsOnly) override;
  int Save(CXmlFile* xml, void* element, const WCHAR* prefix) override;
  int Save(CFile* file, bool settingsOnly) override;

  // The data type clients are told; Default here, the configured one in kinds that have one.
  virtual DATATYPE GetDataType();
  // Checks and connects the sources and starts computing; on failure logs why and stays
  // inactive.
  virtual void Activate() = 0;
  // Disconnects the sources and forgets every run-time state.
  virtual void Deactivate() = 0;
  // One pass of the computed tag thread; `milliseconds` is the nominal time since the last.
  virtual void Process(DWORD milliseconds) = 0;
  // A client asked for a fresh value; 1 when the tag will deliver one, else 0.
  virtual int Refresh() = 0;
  // True when the tag takes its value from the item ID, directly or through other computed
  // tags. Ends on cycles among other computed tags.
  virtual bool References(const WCHAR* itemId) = 0;

  int GetKind() const { return m_kind; }

  // Links the item in at the head of the client list; 1.
  int AddClientItem(CItem* item);
  // Unlinks the item; nothing when it is not in the list.
  void RemoveClientItem(CItem* item);
  // Adds the delta to the active count and returns the count before: Activate on leaving 0,
  // Deactivate on reaching 0.
  DWORD UpdateActiveRefCount(int delta);
  DWORD GetActiveRefCount();
  bool IsActive();

  CString GetDescription();
  // Marks the record modified only when the text differs (case-sensitively).
  void SetDescription(const WCHAR* description);
  bool GetOptionFlag();
  void SetOptionFlag(bool option);

 protected:
  // Stores a configuration field under the record lock, marking the record modified only on
  // a change.
  template <typename T, typename V>
  void SetSetting(T& field, const V& value) {
    Lock();
    if (!(field == value)) {
      field = value;
      SetModified(true);
    }
    Unlock();
  }
  template <typename T>
  T GetSetting(const T& field) {
    Lock();
    T value = field;
    Unlock();
    return value;
  }

  void SetActive(bool active) { m_active = active; }
  bool HasClientItems() const { return m_items != nullptr; }

  // A good result to every client item (good quality, now), or bad quality to every one.
  void DeliverResult(const VARIANT& value);
  void DeliverNoResult();

  // The source check that Activate applies to each source item ID before connecting
  // anything: a tag without an array type, or a computed tag that is not a complex tag and
  // does not take its value from this tag. With `compareOwnName` the item ID must also
  // differ (without regard to case) from the tag's own qualified name.
  bool PassesSourceCheck(const CString& itemId, const CString& ownName, bool compareOwnName);
  // References over a set of source item IDs: a source equal to the item ID (without regard
  // to case), or a computed source that references it. Cycles among the computed sources end
  // the walk.
  bool SourcesReference(const std::vector<CString>& sources, const WCHAR* itemId);
  // A value holder connected to the item, or null (nothing stays attached) after logging
  // that the tag cannot connect it.
  static std::unique_ptr<CTagValue> ConnectSource(const CString& itemId, const CString& tagName);

 private:
  const int m_kind;
  CString m_description;
  bool m_optionFlag = false;
  bool m_active = false;
  CItem* m_items = nullptr;  // newest first, linked through CItem::GetNext
  DWORD m_activeRefCount = 0;
};
