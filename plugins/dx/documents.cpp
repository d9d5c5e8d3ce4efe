/*
 * Turns plain value structs into XML text. Each builder creates one local XmlText, adds its parts
 * in a fixed order and returns what Finish gives, so the builders share no changing state and take
 * no lock. Guarding the source data is the caller's part: CDXEngine::UpdateServerStatus, for one,
 * fills its struct under m_statusLock. VARIANT fields come as pointers and pass through OrEmpty,
 * so a missing value still reaches ValueElement, as an empty one.
 */
#include "plugins/dx/documents.h"

#include "plugins/dx/xml_text.h"

namespace nx::dx {
namespace {

// Returns a reference, so the fallback must outlive the call: it is a static VARIANT, zeroed and
// therefore VT_EMPTY. A local one would leave the reference dangling.
const VARIANT& OrEmpty(const VARIANT* value) {
  static const VARIANT kEmpty{};
  return value != nullptr ? *value : kEmpty;
}

}  // namespace

CString ServerStatusDocument(const ServerStatusValues& values) {
  XmlText xml(u"DXServerStatus");
  xml.Element(u"ConfigurationVersion", values.configurationVersion);
  xml.Element(u"ServerState", values.serverState);
  xml.Element(u"DXConnectionCount", NumberText(values.connectionCount));
  xml.Element(u"MaxDXConnections", NumberText(values.maxConnections));
  xml.Element(u"DirtyFlag", BoolText(values.dirty));
  xml.ErrorElement(u"ErrorID", values.errorId);
  xml.Element(u"ErrorDiagnostic", values.errorDiagnostic);
  xml.StringListElement(u"SourceServerTypes", values.serverTypes);
  xml.Element(u"MaxQueueSize", NumberText(values.maxQueueSize));
  return xml.Finish();
}

// The single settings go to the XmlText constructor as name and value pairs; the path list, the
// two VARIANT values and the two texts, Description and VendorData, follow as separate calls.
CString ConnectionDocument(const ConnectionConfigurationValues& values) {
  XmlText xml(u"DXConnection", {
                                   {u"ItemPath", values.itemPath},
                                   {u"ItemName", values.itemName},
                                   {u"Version", values.version},
                                   {u"Name", values.name},
                                   {u"Keyword", values.keyword},
                                   {u"DefaultSourceItemConnected", BoolText(values.defaultSourceItemConnected)},
                                   {u"DefaultTargetItemConnected", BoolText(values.defaultTargetItemConnected)},
                                   {u"DefaultOverridden", BoolText(values.defaultOverridden)},
                                   {u"EnableSubstituteValue", BoolText(values.enableSubstituteValue)},
                                   {u"TargetItemPath", values.targetItemPath},
                                   {u"TargetItemName", values.targetItemName},
                                   {u"SourceServerName", values.sourceServerName},
                                   {u"SourceItemPath", values.sourceItemPath},
                                   {u"SourceItemName", values.sourceItemName},
                                   {u"QueueSize", NumberText(values.queueSize)},
                                   {u"UpdateRate", NumberText(values.updateRate)},
                                   {u"Deadband", DeadbandText(values.deadband)},
                               });
  xml.StringListElement(u"BrowsePath", values.browsePaths);
  xml.Element(u"Description", values.description);
  xml.ValueElement(u"DefaultOverrideValue", OrEmpty(values.defaultOverrideValue));
  xml.ValueElement(u"SubstituteValue", OrEmpty(values.substituteValue));
  xml.Element(u"VendorData", values.vendorData);
  return xml.Finish();
}

// The write part and the source part each carry their own value, time, quality and error, because
// an override or substitute makes them differ: a source value with bad quality 0 can stand beside
// a written substitute with quality 192.
CString ConnectionStatusDocument(const ConnectionStatusValues& values) {
  XmlText xml(u"DXConnectionStatus");
  xml.Element(u"DXConnectionState", values.state);
  xml.ValueElement(u"WriteValue", OrEmpty(values.writeValue));
  xml.Element(u"WriteTimestamp", TimeText(values.writeTime));
  xml.QualityElement(u"WriteQuality", values.writeQuality);
  xml.ErrorElement(u"WriteErrorID", values.writeErrorId);
  // ConnectionStatusValues has no diagnostic text, so this element and SourceErrorDiagnostic get
  // an empty string each time.
  xml.Element(u"WriteErrorDiagnostic", CString());
  xml.ValueElement(u"SourceValue", OrEmpty(values.sourceValue));
  xml.Element(u"SourceTimestamp", TimeText(values.sourceTime));
  xml.QualityElement(u"SourceQuality", values.sourceQuality);
  xml.ErrorElement(u"SourceErrorID", values.sourceErrorId);
  xml.Element(u"SourceErrorDiagnostic", CString());
  xml.Element(u"ActualUpdateRate", NumberText(values.actualUpdateRate));
  xml.Element(u"QueueHighWaterMark", NumberText(values.queueHighWaterMark));
  xml.Element(u"QueueFlushCount", NumberText(values.queueFlushCount));
  xml.Element(u"SourceItemConnected", BoolText(values.sourceItemConnected));
  xml.Element(u"TargetItemConnected", BoolText(values.targetItemConnected));
  xml.Element(u"Overridden", BoolText(values.overridden));
  xml.ValueElement(u"OverrideValue", OrEmpty(values.overrideValue));
  return xml.Finish();
}

// Shows configuration only: defaultConnected is the configured setting, while the current link
// state is `connected` in SourceServerStatusDocument.
CString SourceServerDocument(const SourceServerConfigurationValues& values) {
  XmlText xml(u"SourceServer", {
                                   {u"ItemPath", values.itemPath},
                                   {u"ItemName", values.itemName},
                                   {u"Version", values.version},
                                   {u"Name", values.name},
                                   {u"ServerType", values.serverType},
                                   {u"ServerURL", values.serverUrl},
                                   {u"DefaultSourceServerConnected", BoolText(values.defaultConnected)},
                               });
  xml.Element(u"Description", values.description);
  return xml.Finish();
}

// The last successful and the last failed connect have separate optional times, so either can be
// unset while the other is filled.
CString SourceServerStatusDocument(const SourceServerStatusValues& values) {
  XmlText xml(u"DXSourceServerStatus");
  xml.Element(u"ConnectStatus", values.connectStatus);
  xml.ErrorElement(u"ErrorID", values.errorId);
  xml.Element(u"ErrorDiagnostic", values.errorDiagnostic);
  xml.Element(u"LastConnectTimestamp", TimeText(values.lastConnectTime));
  xml.Element(u"LastConnectFailTimestamp", TimeText(values.lastConnectFailTime));
  xml.Element(u"ConnectFailCount", NumberText(values.connectFailCount));
  xml.Element(u"PingTime", NumberText(values.pingTime));
  xml.Element(u"LastDataChangeTimestamp", TimeText(values.lastDataChangeTime));
  xml.Element(u"SourceServerConnected", BoolText(values.connected));
  return xml.Finish();
}

}  // namespace nx::dx
