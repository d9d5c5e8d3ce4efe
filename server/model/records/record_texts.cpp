#include "server/model/records/record_texts.h"

#include <map>

#include "server/model/driver_host/server_strings.h"

namespace nx::model {
namespace {

// The internal names take every ID from the first to the last.
std::map<UINT, CString> LoadInternalNames() {
  std::map<UINT, CString> names;
  for (UINT id = kTagDial; id <= kTagEncapsulationConnectTimeout; ++id) names.emplace(id, RecordText(id));
  return names;
}

}  // namespace

CString RecordText(UINT id) { return host::ServerText(id); }

const CString& InternalName(UINT id) {
  static const std::map<UINT, CString> names = LoadInternalNames();
  return names.at(id);
}

CString SwitchText(bool on) {
  CString text = RecordText(on ? kTextEnabled : kTextDisabled);
  text.MakeLower();
  return text;
}

}  // namespace nx::model
