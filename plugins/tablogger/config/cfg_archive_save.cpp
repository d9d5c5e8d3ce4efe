#include "plugins/tablogger/config/cfg_archive.h"
#include "plugins/tablogger/config/config_text.h"
#include "plugins/tablogger/runtime/trace_scope.h"

namespace nx::tablogger {
namespace {

// Appends the child elements of one column alias.
void WriteColumnAlias(IXmlFile* xml, void* element, const WCHAR* prefix, const CConfigColumnAlias& alias) {
  xml->WriteElement(element, prefix, u"ColumnHeader", true, alias.ColumnHeader);
  xml->WriteElement(element, prefix, u"SqlDataType", true, static_cast<short>(alias.SqlDataType));
  xml->WriteElement(element, prefix, u"Length", true, static_cast<XmlFirstInt32>(alias.Length));
}

bool WriteExpressionPart(IXmlFile* xml, void* parent, const WCHAR* prefix, const WCHAR* name,
                         const CConfigExpressionPart& part) {
  void* element = xml->WriteElement(parent, prefix, name, false, u"");
  if (element == nullptr) return false;
  xml->WriteElement(element, prefix, u"ItemID", true, part.ItemID);
  xml->WriteElement(element, prefix, u"DataType", true, static_cast<unsigned short>(part.DataType));
  xml->WriteElement(element, prefix, u"AccessPath", true, part.AccessPath);
  xml->WriteElement(element, prefix, u"UpdateRateMS", true, static_cast<XmlFirstInt32>(part.UpdateRateMS));
  xml->WriteElement(element, prefix, u"TriggerCondition", true, static_cast<XmlFirstInt32>(part.TriggerCondition));
  xml->WriteElement(element, prefix, u"TriggerData", true, part.TriggerData);
  xml->ReleaseElement(element);
  return true;
}

}  // namespace

bool CCfgArchive::ProtectPasswords(const CConfigDocument& document) {
  m_sealed.clear();
  for (const CConfigLogGroup& group : document.LogGroups) {
    if (m_sealed.contains(group.Password)) continue;
    const auto sealed = m_passwords.Protect(group.Password);
    if (!sealed) return false;
    m_sealed.emplace(group.Password, *sealed);
  }
  return true;
}

bool CCfgArchive::Save(IXmlFile* xml, const CConfigDocument* document, const WCHAR* schemaPath) {
  const TraceScope trace("CCfgArchive::Save");
  if (xml == nullptr || document == nullptr || !ProtectPasswords(*document)) return false;
  const WCHAR* prefix = kElementPrefix;
  void* root = xml->WriteElement(nullptr, prefix, u"Configuration", false, u"");
  if (root == nullptr) return false;
  CString name;
  GetSchemaNamespace(schemaPath, name);
  if (!xml->WriteAttribute(root, CString(u"xmlns:") + name, CString(kSchemaNamespaceBase) + name)) {
    xml->ReleaseElement(root);
    return false;
  }
  xml->WriteElement(root, prefix, u"Title", true, document->Title);
  xml->WriteElement(root, prefix, u"Comments", true, document->Comments);
  void* list = xml->WriteElement(root, prefix, u"LogGroupList", false, u"");
  xml->ReleaseElement(root);
  if (list == nullptr) return false;
  for (const CConfigLogGroup& group : document->LogGroups) SaveLogGroup(xml, list, prefix, group);
  xml->ReleaseElement(list);
  return true;
}

bool CCfgArchive::SaveLogGroup(IXmlFile* xml, void* list, const WCHAR* prefix, const CConfigLogGroup& group) {
  const TraceScope trace("CCfgArchive::SaveLogGroup");
  void* element = xml->WriteElement(list, prefix, u"LogGroup", false, u"");
  if (element == nullptr) return false;
  xml->WriteElement(element, prefix, u"Name", true, group.Name);
  xml->WriteElement(element, prefix, u"Description", true, group.Description);
  xml->WriteElement(element, prefix, u"UpdateRateMS", true, static_cast<XmlFirstInt32>(group.UpdateRateMS));
  xml->WriteElement(element, prefix, u"EnabledAtRuntime", true, group.EnabledAtRuntime);
  xml->WriteElement(element, prefix, u"TableName", true, group.TableName);
  xml->WriteElement(element, prefix, u"AutoGenerateTable", true, static_cast<XmlFirstInt32>(group.AutoGenerateTable));
  xml->WriteElement(element, prefix, u"AutoGenPrimaryKey", true, group.AutoGenPrimaryKey);

  const auto written = [&]() -> bool {
    void* map = xml->WriteElement(element, prefix, u"TableAliasMap", false, u"");
    if (map == nullptr) return false;
    for (const auto& [key, alias] : group.TableAliases) SaveTableAlias(xml, map, prefix, alias);
    xml->ReleaseElement(map);

    void* source = xml->WriteElement(element, prefix, u"DataSource", false, u"");
    if (source == nullptr) return false;
    xml->WriteElement(source, prefix, u"Name", true, group.DataSource);
    xml->WriteElement(source, prefix, u"User", true, group.User);
    xml->WriteElement(source, prefix, u"Password", true, m_sealed.at(group.Password));
    xml->WriteElement(source, prefix, u"ConnectTimeoutS", true, static_cast<XmlFirstInt32>(group.ConnectTimeoutS));
    xml->WriteElement(source, prefix, u"DataSourceTimerTickThrottleMs", true,
                      static_cast<XmlFirstInt32>(group.DataSourceTimerTickThrottleMs));
    xml->ReleaseElement(source);

    void* items = xml->WriteElement(element, prefix, u"LogItemList", false, u"");
    if (items == nullptr) return false;
    for (const CConfigLogItem& item : group.Items) SaveLogItem(xml, items, prefix, item);
    xml->ReleaseElement(items);

    xml->WriteElement(element, prefix, u"DivisorUpdatesPerTick", true,
                      static_cast<XmlFirstInt32>(group.DivisorUpdatesPerTick));
    xml->WriteElement(element, prefix, u"MinimumUpdatesPerTick", true,
                      static_cast<XmlFirstInt32>(group.MinimumUpdatesPerTick));
    xml->WriteElement(element, prefix, u"MinimumItemBufferCount", true,
                      static_cast<XmlFirstInt32>(group.MinimumItemBufferCount));

    void* triggers = xml->WriteElement(element, prefix, u"TriggerList", false, u"");
    if (triggers == nullptr) return false;
    for (const CConfigTrigger& trigger : group.Triggers) SaveTrigger(xml, triggers, prefix, trigger);
    xml->ReleaseElement(triggers);

    xml->WriteElement(element, prefix, u"LocalTimestamps", true, group.LocalTimestamps);
    return true;
  }();
  xml->ReleaseElement(element);
  return written;
}

bool CCfgArchive::SaveLogItem(IXmlFile* xml, void* list, const WCHAR* prefix, const CConfigLogItem& item) {
  void* element = xml->WriteElement(list, prefix, u"LogItem", false, u"");
  if (element == nullptr) return false;
  xml->WriteElement(element, prefix, u"ItemID", true, item.ItemID);
  xml->WriteElement(element, prefix, u"AccessPath", true, item.AccessPath);
  xml->WriteElement(element, prefix, u"DataType", true, static_cast<unsigned short>(item.DataType));
  xml->WriteElement(element, prefix, u"Data", true, item.Data);
  xml->WriteElement(element, prefix, u"UpdateRateMS", true, static_cast<XmlFirstInt32>(item.UpdateRateMS));
  xml->ReleaseElement(element);
  return true;
}

bool CCfgArchive::SaveTableAlias(IXmlFile* xml, void* map, const WCHAR* prefix, const CConfigTableAlias& alias) {
  void* element = xml->WriteElement(map, prefix, u"TableAlias", false, u"");
  if (element == nullptr) return false;
  const std::pair<const WCHAR*, const CConfigColumnAlias*> columns[] = {{u"ValueColumnAlias", &alias.Value},
                                                                        {u"NameColumnAlias", &alias.Name},
                                                                        {u"QualityColumnAlias", &alias.Quality},
                                                                        {u"TimestampColumnAlias", &alias.Timestamp}};
  bool written = true;
  for (const auto& [name, column] : columns) {
    if (column != &alias.Value && column->ColumnHeader.IsEmpty()) continue;
    void* child = xml->WriteElement(element, prefix, name, false, u"");
    if (child == nullptr) {
      written = false;
      break;
    }
    WriteColumnAlias(xml, child, prefix, *column);
    xml->ReleaseElement(child);
  }
  if (written) xml->WriteElement(element, prefix, u"ItemID", true, alias.Key);
  xml->ReleaseElement(element);
  return written;
}

bool CCfgArchive::SaveTrigger(IXmlFile* xml, void* list, const WCHAR* prefix, const CConfigTrigger& trigger) {
  void* element = xml->WriteElement(list, prefix, u"Trigger", false, u"");
  if (element == nullptr) return false;
  xml->WriteElement(element, prefix, u"Name", true, trigger.Name);
  xml->WriteElement(element, prefix, u"Description", true, trigger.Description);
  xml->WriteElement(element, prefix, u"LogOnIntervalMS", true, static_cast<XmlFirstInt32>(trigger.LogOnIntervalMS));
  xml->WriteElement(element, prefix, u"LogOnEvent", true, trigger.LogOnEvent);
  xml->WriteElement(element, prefix, u"StartSnapshot", true, trigger.StartSnapshot);
  xml->WriteElement(element, prefix, u"StopSnapshot", true, trigger.StopSnapshot);
  bool written = true;
  if (trigger.AlwaysActive) {
    written = xml->WriteElement(element, prefix, u"AlwaysActive", true, u"") != nullptr;
  } else if (!trigger.Expressions.empty()) {
    void* expressions = xml->WriteElement(element, prefix, u"EventExpressionList", false, u"");
    written = expressions != nullptr;
    if (written) {
      for (const CConfigExpression& expression : trigger.Expressions)
        SaveEventExpression(xml, expressions, prefix, expression);
      xml->ReleaseElement(expressions);
    }
  } else {
    void* absolute = xml->WriteElement(element, prefix, u"Absolute", false, u"");
    written = absolute != nullptr;
    if (written) {
      xml->WriteElement(absolute, prefix, u"StartTime", true, FormatTimeOfDay(trigger.StartTime));
      xml->WriteElement(absolute, prefix, u"StopTime", true, FormatTimeOfDay(trigger.StopTime));
      xml->WriteElement(absolute, prefix, u"DaysOfWeek", true, static_cast<XmlFirstInt32>(trigger.DaysOfWeek));
      xml->ReleaseElement(absolute);
    }
  }
  xml->ReleaseElement(element);
  return written;
}

bool CCfgArchive::SaveEventExpression(IXmlFile* xml, void* list, const WCHAR* prefix,
                                      const CConfigExpression& expression) {
  void* element = xml->WriteElement(list, prefix, u"EventExpression", false, u"");
  if (element == nullptr) return false;
  bool written = WriteExpressionPart(xml, element, prefix, u"TTE_START", expression.Start);
  if (written && !expression.Stop.ItemID.IsEmpty())
    written = WriteExpressionPart(xml, element, prefix, u"TTE_STOP", expression.Stop);
  xml->ReleaseElement(element);
  return written;
}

}  // namespace nx::tablogger
