// A stand-in driver module for the tag tests: it exports the entry points a driver module
// must have, takes tags as the test tells it (accepting, refusing, or not ready to give a
// tag back for a number of tries), checks addresses by a simple rule and records what it
// was asked.
#include <cstdint>
#include <cstring>
#include <mutex>
#include <string>

#include "common/contract/tag.h"
#include "platform/com/variant.h"
#include "platform/mfc/cstring.h"
#include "platform/win/types.h"
#include "server/model/records/tests/fixture_module_export.h"

class CChannel;
class CCustomProp;
class CDevice;
class CDriverPageEntry;
class CModelInfo;
class CStringArray;
class CWnd;

namespace {

std::mutex g_lock;
std::string g_calls;
int g_addTagResult = 1;
int g_removeTagRefusals = 0;
bool g_releaseOnRemove = false;
bool g_releaseOnAdd = false;
VARTYPE g_writtenType = VT_EMPTY;
double g_writtenNumber = 0;

void Record(const char* call) {
  std::lock_guard lock(g_lock);
  if (!g_calls.empty()) g_calls += ' ';
  g_calls += call;
}

void PutU32(BYTE* block, std::size_t offset, std::uint32_t value) {
  for (std::size_t i = 0; i < 4; ++i) block[offset + i] = static_cast<BYTE>(value >> (8 * i));
}

void PutName(BYTE* block, std::size_t offset, const char16_t* name) {
  for (std::size_t i = 0; name[i] != 0; ++i) {
    block[offset + 2 * i] = static_cast<BYTE>(name[i]);
    block[offset + 2 * i + 1] = static_cast<BYTE>(name[i] >> 8);
  }
}

}  // namespace

// ---- control by the tests ----

FIXTURE_EXPORT void TagFixtureReset() {
  std::lock_guard lock(g_lock);
  g_calls.clear();
  g_addTagResult = 1;
  g_removeTagRefusals = 0;
  g_releaseOnRemove = false;
  g_releaseOnAdd = false;
  g_writtenType = VT_EMPTY;
  g_writtenNumber = 0;
}
// The calls so far, space-separated, and forgets them.
FIXTURE_EXPORT void TagFixtureTakeCalls(char* buffer, int size) {
  std::lock_guard lock(g_lock);
  std::strncpy(buffer, g_calls.c_str(), static_cast<std::size_t>(size - 1));
  buffer[size - 1] = 0;
  g_calls.clear();
}
FIXTURE_EXPORT void TagFixtureSetAddTagResult(int result) { g_addTagResult = result; }
// fn_RemoveTag answers "not yet" this many times before it agrees.
FIXTURE_EXPORT void TagFixtureSetRemoveTagRefusals(int refusals) { g_removeTagRefusals = refusals; }
// fn_RemoveTag releases the tag (OnDriverRelease) when it agrees.
FIXTURE_EXPORT void TagFixtureSetReleaseOnRemove(int release) { g_releaseOnRemove = release != 0; }
// fn_AddTag releases the tag (OnDriverRelease) before it answers.
FIXTURE_EXPORT void TagFixtureSetReleaseOnAdd(int release) { g_releaseOnAdd = release != 0; }
// The type and number of the last written value.
FIXTURE_EXPORT void TagFixtureLastWrite(VARTYPE* type, double* number) {
  *type = g_writtenType;
  *number = g_writtenNumber;
}

// ---- entry points ----

// Addresses starting with R (any case) are valid; the driver writes them in capitals and
// reads a Default data type as Word.
FIXTURE_EXPORT int fn_IsAddressValid(CDevice*, CString& address, int& dataType, int&, bool, bool) {
  Record("fn_IsAddressValid");
  if (address.IsEmpty() || (address[0] != u'R' && address[0] != u'r')) return 5;
  address.MakeUpper();
  if (dataType == -1) dataType = 5;
  return 0;
}
FIXTURE_EXPORT const WCHAR* fn_GetLastAddressError() { return u"Address does not start with R."; }
FIXTURE_EXPORT int fn_IsDeviceIDValid(CChannel*, const WCHAR*, CString&, CString*) { return 1; }
FIXTURE_EXPORT int fn_GetDriverInfo(BYTE* block) {
  PutName(block, 4, u"Tag Fixture");
  PutU32(block, 520, 1);
  PutU32(block, 524, 16);
  PutU32(block, 528, 1);
  return 1;
}
FIXTURE_EXPORT int fn_GetModelInfo(int, CModelInfo*) { return 1; }
FIXTURE_EXPORT int fn_GetModelIndex(const WCHAR*) { return 0; }
FIXTURE_EXPORT void fn_GetRuntimeFileDependencies(CStringArray*) {}
FIXTURE_EXPORT CCustomProp* fn_CreateCustomProp(CTableObj*, CCustomProp*) { return nullptr; }
FIXTURE_EXPORT void fn_AssignChannelPropSheet(CDriverPageEntry*) {}
FIXTURE_EXPORT int fn_AssignDevicePropSheet(CDriverPageEntry*) { return 1; }
FIXTURE_EXPORT void fn_StartScan(CTag*) { Record("fn_StartScan"); }
FIXTURE_EXPORT void fn_StopScan(CTag*) { Record("fn_StopScan"); }
FIXTURE_EXPORT void fn_Rescan(CTag*) { Record("fn_Rescan"); }
FIXTURE_EXPORT int fn_AddTag(CTag* tag) {
  Record("fn_AddTag");
  if (g_addTagResult != 0) tag->OnDriverAttach(0x5A5A);
  if (g_releaseOnAdd) tag->OnDriverRelease();
  return g_addTagResult;
}
FIXTURE_EXPORT int fn_RemoveTag(CTag* tag) {
  Record("fn_RemoveTag");
  if (g_removeTagRefusals > 0) {
    --g_removeTagRefusals;
    return 0;
  }
  if (g_releaseOnRemove) tag->OnDriverRelease();
  return 1;
}
FIXTURE_EXPORT int fn_WriteTag(CTag*, VARIANT* value, DWORD) {
  Record("fn_WriteTag");
  VARIANT number;
  VariantInit(&number);
  g_writtenType = value->vt;
  g_writtenNumber = SUCCEEDED(VariantChangeType(&number, value, 0, VT_R8)) ? number.dblVal : -1;
  return 1;
}
FIXTURE_EXPORT void fn_AutoGenerateTagDatabase(CChannel*, CDevice*) {}
FIXTURE_EXPORT int fn_Start(HINSTANCE, HWND) { return 1; }
FIXTURE_EXPORT int fn_Stop() { return 1; }
FIXTURE_EXPORT void fn_CreateContext(CChannel*) {}
FIXTURE_EXPORT void fn_DeleteContext(CChannel*) {}
