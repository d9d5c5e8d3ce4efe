/*
 * Reads a configuration from XML into a CConfigDocument, descending from the root through log
 * groups to their items, table aliases and triggers. Load walks the group list and LoadLogGroup
 * merges each group into the document, either over the one FindGroup returns for its name or as a
 * new one. Missing simple elements fall back to the defaults given at each read, while a missing
 * structural element makes the method concerned return false. The list walks ignore those results,
 * so one bad group, alias or trigger is left out or stays partly loaded while its siblings still
 * load. Element handles are released by scope or by ForEachChild.
 */
#include "plugins/tablogger/config/cfg_archive.h"

#include <optional>

#include "plugins/tablogger/config/config_text.h"
#include "plugins/tablogger/runtime/trace_scope.h"

namespace nx::tablogger {
namespace {

constexpr const WCHAR* kUnknown = u"Unknown";

// `absent` is both the default and the output buffer: it goes in holding the default, and that
// value comes back if ReadElement leaves it alone. T selects the type that is read, so calls
// passing a plain 0 must name it: Read<short>(..., 0) reads a short, where deduction would pick
// int.
template <typename T>
T Read(IXmlFile* xml, void* parent, const WCHAR* prefix, const WCHAR* name, T absent) {
  xml->ReadElement(parent, prefix, name, true, absent);
  return absent;
}

CString ReadText(IXmlFile* xml, void* parent, const WCHAR* prefix, const WCHAR* name, const WCHAR* absent = u"") {
  // The default is wrapped in a CString so that T is deduced as CString and not as a pointer.
  return Read(xml, parent, prefix, name, CString(absent));
}

// The element's handle when present; released by the caller's scope.
class Element {
 public:
  Element(IXmlFile* xml, void* handle) : m_xml(xml), m_handle(handle) {}
  // A copy would release the same handle a second time. The object also keeps a plain pointer to
  // the XML file, which must outlive it.
  Element(const Element&) = delete;
  Element& operator=(const Element&) = delete;
  ~Element() {
    if (m_handle != nullptr) m_xml->ReleaseElement(m_handle);
  }
  void* get() const { return m_handle; }
  explicit operator bool() const { return m_handle != nullptr; }

 private:
  IXmlFile* m_xml;
  void* m_handle;
};

// Calls `each` for the first child of that name and every later sibling of the same name.
template <typename Each>
void ForEachChild(IXmlFile* xml, void* parent, const WCHAR* prefix, const WCHAR* name, Each each) {
  for (void* element = xml->GetElement(parent, prefix, name, false); element != nullptr;) {
    each(element);
    // The sibling is fetched while the current handle is still held, because GetNextElement starts
    // from it; releasing first would pass it a released handle. `each` must therefore not release
    // the element it receives.
    void* next = xml->GetNextElement(element, false);
    xml->ReleaseElement(element);
    element = next;
  }
}

CConfigColumnAlias ReadColumnAlias(IXmlFile* xml, void* element, const WCHAR* prefix) {
  CConfigColumnAlias alias;
  alias.ColumnHeader = ReadText(xml, element, prefix, u"ColumnHeader", kUnknown);
  alias.SqlDataType = Read<short>(xml, element, prefix, u"SqlDataType", 0);
  alias.Length = Read<XmlFirstInt32>(xml, element, prefix, u"Length", 0);
  return alias;
}

void ReadExpressionPart(IXmlFile* xml, void* element, const WCHAR* prefix, const WCHAR* absentItem,
                        CConfigExpressionPart& part) {
  part.ItemID = ReadText(xml, element, prefix, u"ItemID", absentItem);
  part.DataType = Read<unsigned short>(xml, element, prefix, u"DataType", 0);
  part.AccessPath = ReadText(xml, element, prefix, u"AccessPath");
  part.UpdateRateMS = Read<XmlFirstInt32>(xml, element, prefix, u"UpdateRateMS", 0);
  part.TriggerCondition = Read<XmlFirstInt32>(xml, element, prefix, u"TriggerCondition", kConditionBadQuality);
  part.TriggerData = ReadText(xml, element, prefix, u"TriggerData");
}

// A missing element reads as noon, whereas text that ParseTimeOfDay rejects gives nullopt, which
// LoadTrigger treats as a failure.
std::optional<CConfigTimeOfDay> ReadTime(IXmlFile* xml, void* element, const WCHAR* prefix, const WCHAR* name) {
  return ParseTimeOfDay(ReadText(xml, element, prefix, name, u"12:00:00"));
}

}  // namespace

bool CCfgArchive::Load(IXmlFile* xml, CConfigDocument* document) {
  const TraceScope trace("CCfgArchive::Load");
  if (xml == nullptr || document == nullptr) return false;
  const WCHAR* prefix = kElementPrefix;
  Element root(xml, xml->GetElement(nullptr, prefix, u"Configuration", false));
  if (!root) return false;
  document->Title = ReadText(xml, root.get(), prefix, u"Title");
  document->Comments = ReadText(xml, root.get(), prefix, u"Comments");
  Element list(xml, xml->GetElement(root.get(), prefix, u"LogGroupList", false));
  if (!list) return false;
  // The result of LoadLogGroup is dropped, so Load returns true once the group list exists, even
  // if some group in it was incomplete.
  ForEachChild(xml, list.get(), prefix, u"LogGroup",
               [&](void* element) { LoadLogGroup(xml, element, prefix, document); });
  return true;
}

bool CCfgArchive::LoadLogGroup(IXmlFile* xml, void* element, const WCHAR* prefix, CConfigDocument* document) {
  const TraceScope trace("CCfgArchive::LoadLogGroup");
  CConfigLogGroup read;
  read.Name = ReadText(xml, element, prefix, u"Name", kUnknown);
  read.Description = ReadText(xml, element, prefix, u"Description");
  read.UpdateRateMS = Read<XmlFirstInt32>(xml, element, prefix, u"UpdateRateMS", 0);
  read.EnabledAtRuntime = Read(xml, element, prefix, u"EnabledAtRuntime", false);
  read.TableName = ReadText(xml, element, prefix, u"TableName", kUnknown);
  read.AutoGenerateTable = Read<XmlFirstInt32>(xml, element, prefix, u"AutoGenerateTable", kUseExistingTable);
  read.AutoGenPrimaryKey = Read(xml, element, prefix, u"AutoGenPrimaryKey", true);
  {
    Element source(xml, xml->GetElement(element, prefix, u"DataSource", false));
    // Nothing has been written to the document yet, so a group without a data source leaves it
    // unchanged, including any group already there under the same name.
    if (!source) return false;
    read.DataSource = ReadText(xml, source.get(), prefix, u"Name", kUnknown);
    read.User = ReadText(xml, source.get(), prefix, u"User");
    read.Password = m_passwords.Unprotect(ReadText(xml, source.get(), prefix, u"Password"));
    // An absent time-out takes the new group's 5 s rather than a wait of over an hour.
    read.ConnectTimeoutS = Read<XmlFirstInt32>(xml, source.get(), prefix, u"ConnectTimeoutS", read.ConnectTimeoutS);
    read.DataSourceTimerTickThrottleMs =
        Read<XmlFirstInt32>(xml, source.get(), prefix, u"DataSourceTimerTickThrottleMs", 10);
  }
  read.DivisorUpdatesPerTick = Read<XmlFirstInt32>(xml, element, prefix, u"DivisorUpdatesPerTick", 10);
  read.MinimumUpdatesPerTick = Read<XmlFirstInt32>(xml, element, prefix, u"MinimumUpdatesPerTick", 100);
  read.MinimumItemBufferCount = Read<XmlFirstInt32>(xml, element, prefix, u"MinimumItemBufferCount", 1);
  read.LocalTimestamps = Read(xml, element, prefix, u"LocalTimestamps", true);

  CConfigLogGroup* group = document->FindGroup(read.Name);
  if (group == nullptr) {
    group = &document->LogGroups.emplace_back();
    // A new group's initial aliases and triggers are removed so that they do not mix with those
    // read from the file.
    group->TableAliases.clear();
    group->Triggers.clear();
  }
  // The assignment below replaces the whole group, so the parts not read so far, and the owner,
  // are first carried over into `read`. Leaving one out would reset it to the value of a fresh
  // CConfigLogGroup.
  read.TableAliases = std::move(group->TableAliases);
  read.Triggers = std::move(group->Triggers);
  read.Owner = group->Owner;
  *group = std::move(read);

  group->Items.clear();
  Element items(xml, xml->GetElement(element, prefix, u"LogItemList", false));
  // From here on a missing list ends the load with the group already updated. Without LogItemList,
  // for instance, it has its new settings and no items, but keeps the aliases and triggers carried
  // over above.
  if (!items) return false;
  ForEachChild(xml, items.get(), prefix, u"LogItem", [&](void* item) { LoadLogItem(*group, xml, item, prefix); });

  group->TableAliases.clear();
  Element aliases(xml, xml->GetElement(element, prefix, u"TableAliasMap", false));
  if (!aliases) return false;
  ForEachChild(xml, aliases.get(), prefix, u"TableAlias",
               [&](void* alias) { LoadTableAlias(*group, xml, alias, prefix); });

  Element triggers(xml, xml->GetElement(element, prefix, u"TriggerList", false));
  if (!triggers) return false;
  ForEachChild(xml, triggers.get(), prefix, u"Trigger",
               [&](void* trigger) { LoadTrigger(xml, trigger, prefix, *group); });
  return true;
}

bool CCfgArchive::LoadLogItem(CConfigLogGroup& group, IXmlFile* xml, void* element, const WCHAR* prefix) {
  CConfigLogItem item;
  item.ItemID = ReadText(xml, element, prefix, u"ItemID", kUnknown);
  item.AccessPath = ReadText(xml, element, prefix, u"AccessPath");
  item.DataType = Read<unsigned short>(xml, element, prefix, u"DataType", 0);
  item.Data = ReadText(xml, element, prefix, u"Data");
  item.UpdateRateMS = Read<XmlFirstInt32>(xml, element, prefix, u"UpdateRateMS", 0);
  // Items are appended without a check for duplicates, so an ItemID listed twice yields two
  // entries.
  group.Items.push_back(std::move(item));
  return true;
}

bool CCfgArchive::LoadTableAlias(CConfigLogGroup& group, IXmlFile* xml, void* element, const WCHAR* prefix) {
  const TraceScope trace("CCfgArchive::LoadTableAlias");
  CConfigTableAlias alias;
  alias.Key = ReadText(xml, element, prefix, u"ItemID");
  {
    Element value(xml, xml->GetElement(element, prefix, u"ValueColumnAlias", false));
    // The value column is the one mandatory part: without it the alias is not stored. The other
    // three columns keep the defaults of CConfigTableAlias when their element is missing.
    if (!value) return false;
    alias.Value = ReadColumnAlias(xml, value.get(), prefix);
  }
  const std::pair<const WCHAR*, CConfigColumnAlias*> optional[] = {{u"NameColumnAlias", &alias.Name},
                                                                   {u"QualityColumnAlias", &alias.Quality},
                                                                   {u"TimestampColumnAlias", &alias.Timestamp}};
  for (const auto& [name, target] : optional) {
    Element column(xml, xml->GetElement(element, prefix, name, false));
    if (column) *target = ReadColumnAlias(xml, column.get(), prefix);
  }
  // The key is copied out first because `alias`, which contains it, is moved from in the same
  // call. If two aliases have the same ItemID, the later one replaces the earlier.
  const CString key = alias.Key;
  group.TableAliases.insert_or_assign(key, std::move(alias));
  return true;
}

bool CCfgArchive::LoadTrigger(IXmlFile* xml, void* element, const WCHAR* prefix, CConfigLogGroup& group) {
  const TraceScope trace("CCfgArchive::LoadTrigger");
  CConfigTrigger trigger;
  trigger.Name = ReadText(xml, element, prefix, u"Name", kUnknown);
  trigger.Description = ReadText(xml, element, prefix, u"Description");
  // An absent interval means no interval logging, not a snapshot on every tick.
  trigger.LogOnIntervalMS = Read<XmlFirstInt32>(xml, element, prefix, u"LogOnIntervalMS", -1);
  trigger.LogOnEvent = Read(xml, element, prefix, u"LogOnEvent", false);
  trigger.StartSnapshot = Read(xml, element, prefix, u"StartSnapshot", false);
  trigger.StopSnapshot = Read(xml, element, prefix, u"StopSnapshot", false);
  trigger.AlwaysActive = false;
  trigger.StartTime = {};
  trigger.StopTime = {};
  trigger.DaysOfWeek = kEveryDay;

  // The kinds of trigger are tried in a fixed order: Absolute, then EventExpressionList, then
  // AlwaysActive. If several are present the first decides and the rest are ignored; if none is,
  // the trigger is rejected. As the trigger joins the group only at the end, every failure here
  // leaves the group's triggers as they were.
  if (Element absolute(xml, xml->GetElement(element, prefix, u"Absolute", false)); absolute) {
    const auto start = ReadTime(xml, absolute.get(), prefix, u"StartTime");
    const auto stop = ReadTime(xml, absolute.get(), prefix, u"StopTime");
    // With both times missing, start and stop are each 12:00:00 and the trigger is kept; one
    // malformed time is enough to drop it.
    if (!start || !stop) return false;
    trigger.StartTime = *start;
    trigger.StopTime = *stop;
    trigger.DaysOfWeek = static_cast<uint32_t>(
        Read<XmlFirstInt32>(xml, absolute.get(), prefix, u"DaysOfWeek", static_cast<XmlFirstInt32>(kEveryDay)));
  } else if (Element list(xml, xml->GetElement(element, prefix, u"EventExpressionList", false)); list) {
    if (!LoadEventExpressionList(trigger, xml, list.get(), prefix)) return false;
  } else if (xml->GetElement(element, prefix, u"AlwaysActive", true) != nullptr) {
    trigger.AlwaysActive = true;
  } else {
    return false;
  }
  group.Triggers.push_back(std::move(trigger));
  return true;
}

bool CCfgArchive::LoadEventExpressionList(CConfigTrigger& trigger, IXmlFile* xml, void* element, const WCHAR* prefix) {
  bool complete = true;
  ForEachChild(xml, element, prefix, u"EventExpression", [&](void* entry) {
    // ForEachChild cannot be stopped early, so after a failure the remaining entries are skipped
    // here while their handles are still released.
    if (!complete) return;
    CConfigExpression expression;
    Element start(xml, xml->GetElement(entry, prefix, u"TTE_START", false));
    if (!start) {
      // A single expression without TTE_START fails the whole list. Expressions added before it
      // stay in `trigger`, which LoadTrigger then discards. An empty list counts as complete.
      complete = false;
      return;
    }
    ReadExpressionPart(xml, start.get(), prefix, kUnknown, expression.Start);
    // The stop part is optional, and its missing ItemID reads as empty text, not as "Unknown" like
    // that of the start part.
    if (Element stop(xml, xml->GetElement(entry, prefix, u"TTE_STOP", false)); stop)
      ReadExpressionPart(xml, stop.get(), prefix, u"", expression.Stop);
    trigger.Expressions.push_back(std::move(expression));
  });
  return complete;
}

}  // namespace nx::tablogger
