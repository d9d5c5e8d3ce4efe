/*
 * Turns a picked counter into a tag entry: the path is split into object and instance for the
 * group, and the counter's name is rewritten for the tag.
 */
#include "drivers/weather_host_tools/drv_sysmon/generation.h"

namespace nx::sysmon {

CString GroupOfCounterPath(const CString& path) {
  CString object;
  CString instance;
  const int open = path.Find(u'(');
  if (open >= 0) {
    const int close = path.Find(u')');
    object = path.Left(open);
    if (close > open) instance = path.Mid(open + 1, close - open - 1);
  } else {
    // A path without an instance: "Memory\Available Bytes" gives the object "Memory", an empty
    // instance and the group "Memory\".
    const int backslash = path.Find(u'\\');
    object = backslash >= 0 ? path.Left(backslash) : path;
  }
  object.Replace(u"\\", u"S_");
  instance.Replace(u"\\", u"S_");
  // Joined only after the backslashes inside the parts are replaced, so that this one remains as
  // the separator.
  CString group = object + u"\\" + instance;
  group.Replace(u".", u"D_");
  group.Replace(u"_", u"U_");
  return group;
}

GeneratedTagEntry GeneratedTagFor(const ImportItem& item) {
  GeneratedTagEntry entry;
  entry.groupPath = GroupOfCounterPath(item.path);
  entry.name = item.counterName;
  entry.name.Replace(u"%", u"P_");
  entry.name.Replace(u"#", u"Q_");
  entry.address = item.path;
  entry.description = item.description.Left(kMaxDescriptionLength);
  entry.dataType = static_cast<DATATYPE>(item.dataType);
  entry.scanRate = kGeneratedScanRateMs;
  entry.access = static_cast<DWORD>(item.access);
  entry.scaledDataType = DATATYPE_DOUBLE;
  return entry;
}

}  // namespace nx::sysmon
