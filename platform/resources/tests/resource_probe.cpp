// A module with a string table, binary resources, a version record, a DllMain and two entry
// points.
#include "platform/resources/binary_resource.h"
#include "platform/resources/library.h"
#include "platform/resources/string_table.h"
#include "platform/resources/tests/probe_exports.h"
#include "platform/resources/version.h"

namespace {

constexpr nx::resources::StringEntry kStrings[] = {
    {kProbeVersionTextId, u"4.8.12.15"},
    {kProbeFailureTextId, u"Driver failed to initialize."},
};
// Only a module's own tables answer for it, so the string test looks these IDs up through the
// probe's handle and expects the test program not to find them.
const nx::resources::StringTableRegistrar kStringTable{kStrings};

constexpr std::uint8_t kImage[] = {0x02, 0x10, 0x00, 0xFF};
constexpr nx::resources::BinaryResource kResources[] = {{u"EXE", kProbeImageId, kImage}};
const nx::resources::BinaryResourceRegistrar kResourceTable{kResources};

// comments and productVersionText are left out, so they stay null and must come back as empty
// strings.
constexpr nx::resources::ModuleVersionRecord kVersion{
    .fileVersion = {4, 8, 12, 15},
    .productVersion = {4, 8, 0, 0},
    .fileFlags = nx::resources::VS_FF_DEBUG,
    .companyName = u"Probe Company",
    .productName = u"Probe Product",
    .fileDescription = u"Probe Module",
    .internalName = u"resource_probe",
    .legalCopyright = u"Copyright (C) Probe",
    .fileVersionText = u"4.8.12.15",
};
// The registrar keeps a reference to kVersion, not a copy, so the record needs static storage
// here.
const nx::resources::ModuleVersionRegistrar kVersionRegistrar{kVersion};

int g_attachCount = 0;
void (*g_detachHook)() = nullptr;

}  // namespace

PROBE_EXPORT BOOL DllMain(HINSTANCE, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) ++g_attachCount;
  // The hook stays null until probe_set_detach_hook is called, and passing null there switches it
  // off again. It runs during the detach itself, so the function it points to must still be loaded
  // then.
  if (reason == DLL_PROCESS_DETACH && g_detachHook != nullptr) g_detachHook();
  return TRUE;
}

PROBE_EXPORT int probe_attach_count() { return g_attachCount; }

PROBE_EXPORT void probe_set_detach_hook(void (*hook)()) { g_detachHook = hook; }
