/*
 * Maps model names to indexes and back through one table whose order is the index, and fills in
 * the model data for an index.
 */
#include "drivers/dbsim/odbc_common/models.h"

#include "common/contract/model_info.h"
#include "platform/mfc/cstring.h"

namespace nx::odbc_common {
namespace {

constexpr const WCHAR* kModels[kModelCount] = {u"Generic", u"MySQL"};
constexpr int kMaxDevices = 4096;

}  // namespace

// May return the caller's own pointer, so the result lives no longer than the string passed in.
const WCHAR* NewModelName(const WCHAR* name) { return name == nullptr || name[0] == 0 ? kModels[0] : name; }

int ModelIndex(const WCHAR* name) {
  for (int i = 0; i < kModelCount; ++i) {
    if (name != nullptr && CString(name).CompareNoCase(kModels[i]) == 0) return i;
  }
  return -1;
}

bool FillModelInfo(int index, CModelInfo& info) {
  if (index < 0 || index >= kModelCount) return false;
  info.SetName(kModels[index]);
  info.SetIDType(CModelInfo::IDTYPE_NUMERIC);
  info.SetMinID(0);
  info.SetMaxID(0);
  info.SetDefID(0);
  info.SetMaxDevices(kMaxDevices);
  return true;
}

}  // namespace nx::odbc_common
