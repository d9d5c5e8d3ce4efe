#include "drivers/dbsim/sim_common/settings.h"

#include <atomic>

#include "drivers/vallib_3/services.h"

namespace nx::dbsim {
namespace {

constexpr const WCHAR* kInitStringsName = u"InitStrings";
constexpr DWORD kInitStringsDefault = 1;

std::atomic<bool> g_initStrings{true};

}  // namespace

void LoadInitStringsSetting() {
  g_initStrings = InitStringsFromStored(FwReadRegistryDword(kInitStringsName, kInitStringsDefault));
}

void SaveInitStringsSetting() { FwWriteRegistryDword(kInitStringsName, g_initStrings ? 1 : 0); }

bool InitStringsSetting() { return g_initStrings; }

}  // namespace nx::dbsim
