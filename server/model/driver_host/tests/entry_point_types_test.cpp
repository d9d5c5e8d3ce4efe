// The host's view of the entry points and callbacks must be the framework's, type for type.
#include <gtest/gtest.h>

#include <type_traits>

#include "drivers/vallib_3/entry_points.h"
#include "server/model/driver_host/driver_entry_points.h"

namespace {

using Entry = nx::model::host::DriverEntryPoints;

#define NX_SAME_ENTRY(member) static_assert(std::is_same_v<decltype(Entry::member), decltype(&fn_##member)>, #member)
NX_SAME_ENTRY(IsAddressValid);
NX_SAME_ENTRY(GetLastAddressError);
NX_SAME_ENTRY(IsDeviceIDValid);
NX_SAME_ENTRY(GetDriverInfo);
NX_SAME_ENTRY(GetModelInfo);
NX_SAME_ENTRY(GetModelIndex);
NX_SAME_ENTRY(GetRuntimeFileDependencies);
NX_SAME_ENTRY(CreateCustomProp);
NX_SAME_ENTRY(AssignChannelPropSheet);
NX_SAME_ENTRY(AssignDevicePropSheet);
NX_SAME_ENTRY(StartScan);
NX_SAME_ENTRY(StopScan);
NX_SAME_ENTRY(Rescan);
NX_SAME_ENTRY(AddTag);
NX_SAME_ENTRY(RemoveTag);
NX_SAME_ENTRY(WriteTag);
NX_SAME_ENTRY(AutoGenerateTagDatabase);
NX_SAME_ENTRY(Start);
NX_SAME_ENTRY(Stop);
NX_SAME_ENTRY(CreateContext);
NX_SAME_ENTRY(DeleteContext);
#undef NX_SAME_ENTRY

static_assert(std::is_same_v<nx::model::host::SetLogMessageCallbackEntry, decltype(&fn_SetLogMessageCallback)>);
static_assert(std::is_same_v<nx::model::host::SetGetChannelCallbackEntry, decltype(&fn_SetDriverGetChannelCallback)>);
static_assert(std::is_same_v<nx::model::host::SetShowHelpCallbackEntry, decltype(&fn_SetDriverShowHelpCallback)>);
static_assert(std::is_same_v<nx::model::host::SetResolveHostCallbackEntry, decltype(&fn_SetAsyncHostResolverCallback)>);

// The checks are the static assertions above: a type that differs fails the build.
TEST(EntryPointTypes, MatchTheFrameworksExports) { SUCCEED(); }

}  // namespace
