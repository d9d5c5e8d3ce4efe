#include "platform/resources/library.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/paths/paths.h"
#include "platform/resources/tests/probe_exports.h"
#include "platform/resources/tests/probe_module.h"
#include "platform/win/last_error.h"

namespace {

using nx::paths::ProgramFolder;
using nx::resources::ModuleFileName;

using LibraryTest = ProbeModuleTest;

TEST_F(LibraryTest, LoadsByBareNameFromTheProgramFolder) {
  EXPECT_EQ(ModuleFileName(probe_), ProgramFolder() + u"resource_probe.dll");
  EXPECT_EQ(GetModuleHandle(u"resource_probe.dll"), probe_);
}

TEST_F(LibraryTest, BindsOnlyTheModulesOwnExports) {
  EXPECT_NE(GetProcAddress(probe_, "probe_attach_count"), nullptr);

  const char* const ordinal2 = reinterpret_cast<const char*>(std::uintptr_t{2});
  for (const char* name : {"fn_Rescan", "malloc", ordinal2}) {
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(GetProcAddress(probe_, name), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
  }
}

TEST_F(LibraryTest, LinkedEntriesAreFoundInTheModuleAndTheLibrariesItUses) {
  EXPECT_NE(FindLinkedEntry(probe_, "probe_attach_count"), nullptr);
  EXPECT_NE(FindLinkedEntry(probe_, "malloc"), nullptr);
  const char* const ordinal2 = reinterpret_cast<const char*>(std::uintptr_t{2});
  for (const char* name : {"no_such_entry_anywhere", ordinal2}) {
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(FindLinkedEntry(probe_, name), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
  }
}

TEST_F(LibraryTest, PathWithBackslashesReachesTheSameModule) {
  std::u16string path = ModuleFileName(probe_);
  for (char16_t& c : path) {
    if (c == u'/') c = u'\\';
  }
  HMODULE again = LoadLibrary(path.c_str());
  EXPECT_EQ(again, probe_);
  EXPECT_TRUE(FreeLibrary(again));
}

bool g_detached = false;
void RecordDetach() { g_detached = true; }

TEST(LibraryLifetimeTest, DllMainAttachesOnFirstLoadAndDetachesOnLastRelease) {
  HMODULE first = LoadLibrary(u"resource_probe.dll");
  ASSERT_NE(first, nullptr);
  HMODULE second = LoadLibrary(u"resource_probe.dll");
  ASSERT_EQ(second, first);

  const auto attachCount = reinterpret_cast<ProbeAttachCount>(GetProcAddress(first, "probe_attach_count"));
  const auto setHook = reinterpret_cast<ProbeSetDetachHook>(GetProcAddress(first, "probe_set_detach_hook"));
  ASSERT_NE(attachCount, nullptr);
  ASSERT_NE(setHook, nullptr);
  EXPECT_EQ(attachCount(), 1);
  setHook(&RecordDetach);

  EXPECT_TRUE(FreeLibrary(first));
  EXPECT_FALSE(g_detached);
  EXPECT_TRUE(FreeLibrary(second));
  EXPECT_TRUE(g_detached);

  SetLastError(ERROR_SUCCESS);
  EXPECT_FALSE(FreeLibrary(first));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST(LibraryFailureTest, ReportsMissingModulesAndRefusedAttach) {
  struct Row {
    const WCHAR* name;
    DWORD error;
  };
  const Row rows[] = {
      {u"absent_u.dll", ERROR_MOD_NOT_FOUND},
      {u"no_such_folder\\absent_u.dll", ERROR_MOD_NOT_FOUND},
      {u"", ERROR_MOD_NOT_FOUND},
      {u"refusing_probe.dll", ERROR_DLL_INIT_FAILED},
  };
  for (const Row& row : rows) {
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(LoadLibrary(row.name), nullptr);
    EXPECT_EQ(GetLastError(), row.error);
  }
  SetLastError(ERROR_SUCCESS);
  EXPECT_EQ(GetModuleHandle(u"absent_u.dll"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
}

TEST(ModuleFileNameTest, ProgramPathAndTruncation) {
  const std::u16string program = nx::paths::ProgramPath();
  ASSERT_FALSE(program.empty());
  EXPECT_EQ(ModuleFileName(GetModuleHandle(nullptr)), program);

  WCHAR full[4096];
  EXPECT_EQ(GetModuleFileName(nullptr, full, 4096), program.size());
  EXPECT_EQ(std::u16string(full), program);

  WCHAR shortBuffer[5];
  SetLastError(ERROR_SUCCESS);
  EXPECT_EQ(GetModuleFileName(nullptr, shortBuffer, 5), 5u);
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  EXPECT_EQ(std::u16string(shortBuffer), program.substr(0, 4));
}

}  // namespace
