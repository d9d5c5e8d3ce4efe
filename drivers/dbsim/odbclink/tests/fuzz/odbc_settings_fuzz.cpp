// The channel and device settings' record loaders on untrusted project bytes: the first byte
// chooses the record. A load either raises the short-record error or takes the record, and
// what it took saves and loads back the same. Without a key the password cannot be sealed:
// a record with one is then not saved at all.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "drivers/dbsim/odbc_common/channel_prop.h"
#include "drivers/dbsim/odbc_common/device_prop.h"
#include "platform/files/memory_file.h"

namespace {

using nx::odbc_common::COdbcChannelProp;
using nx::odbc_common::COdbcDeviceProp;

bool Loads(CCustomProp& prop, std::vector<BYTE> bytes) {
  CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
  try {
    return prop.Load(&file) == 1;
  } catch (int) {
    return false;
  }
}

// The record `prop` saves, loaded into `again`; false when it saved none.
bool SavedInto(CCustomProp& prop, CCustomProp& again) {
  CMemFile saved;
  if (prop.Save(&saved) != 1) return false;
  if (!Loads(again, saved.Detach())) std::abort();
  return true;
}

void Channel(const std::vector<BYTE>& bytes) {
  COdbcChannelProp prop(nullptr, u"");
  if (!Loads(prop, bytes)) return;
  CString text;
  prop.GetSettingsText(text);
  COdbcChannelProp again(nullptr, u"");
  if (!SavedInto(prop, again)) {
    if (prop.GetPassword().IsEmpty()) std::abort();
    return;
  }
  const nx::odbc::Login a = prop.GetSettings();
  const nx::odbc::Login b = again.GetSettings();
  if (a.dataSource != b.dataSource || a.user != b.user || a.password != b.password ||
      a.timeoutSeconds != b.timeoutSeconds)
    std::abort();
}

void Device(const std::vector<BYTE>& bytes) {
  COdbcDeviceProp prop(nullptr);
  if (!Loads(prop, bytes)) return;
  CString text;
  prop.GetSettingsText(text);
  COdbcDeviceProp again(nullptr);
  if (!SavedInto(prop, again)) std::abort();
  if (again.GetAccessMethod() != prop.GetAccessMethod() || again.GetTable() != prop.GetTable() ||
      again.GetColumns() != prop.GetColumns() || again.GetQuery() != prop.GetQuery() ||
      again.GetTriggerColumn() != prop.GetTriggerColumn() || again.GetProcedure() != prop.GetProcedure() ||
      again.GetMaxRecords() != prop.GetMaxRecords() || again.GetWriteAccess() != prop.GetWriteAccess() ||
      again.GetQueryInterval() != prop.GetQueryInterval() || again.GetClearInputs() != prop.GetClearInputs() ||
      again.GetReinitialize() != prop.GetReinitialize())
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::vector<BYTE> body(data + 1, data + size);
  if ((data[0] & 1) != 0) {
    Device(body);
  } else {
    Channel(body);
  }
  return 0;
}
