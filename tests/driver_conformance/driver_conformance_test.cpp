// What every driver module of the program folder must do, whoever wrote it: be found by the
// server's driver host, describe itself with a sound information block, export its entry
// points and nothing else, carry the framework's texts, survive channels and tags being
// started, stopped and unloaded again and again, open a channel of each Ethernet encapsulation
// it offers, answer a null or unknown handle at every entry point without a crash, lay out its
// dialogs so that nothing is cut or covered, and give its description and version.
// The suite runs once per "*_u.dll" in the program folder's drivers/, through the server's
// own driver host (CDriverTable, CDriver, CChannelTable).
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "common/contract/model_info.h"
#include "common/contract/tag.h"
#include "platform/com/variant.h"
#include "platform/resources/library.h"
#include "platform/resources/version.h"
#include "platform/serial/port_names.h"
#include "platform/text/utf.h"
#include "platform/ui/dialog_layout_check.h"
#include "server/model/channels/channel_table.h"
#include "server/model/driver_host/driver.h"
#include "server/model/driver_host/driver_entry_points.h"
#include "server/model/driver_host/driver_table.h"
#include "server/model/driver_host/server_messages.h"
#include "server/model/persistence/channel_persistence_namespace.h"
#include "server/model/records/tests/record_test_support.h"
#include "tests/driver_conformance/program_drivers.h"
#include "tests/support/module_texts.h"
#include "wrappers/wrapper_support/tests/wrapper_test.h"

namespace nx::model::records_test {
namespace {

// A serial port that does not exist: a framework port fails to open at once.
constexpr int kPort = 12;
constexpr int kChurnRounds = 3;
constexpr auto kRunTime = std::chrono::milliseconds(150);
constexpr std::size_t kTagsPerRound = 3;

// NX_CONFORMANCE_CHANNELS_REFUSED=1: the drivers run where what they need is missing (the
// hardware's library), so they must refuse every channel and log why.
bool ChannelsRefused() {
  const char* refused = std::getenv("NX_CONFORMANCE_CHANNELS_REFUSED");
  return refused != nullptr && std::string(refused) == "1";
}

std::u16string Wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }

bool Terminated(const WCHAR (&field)[kDriverNameUnits]) {
  return std::find(std::begin(field), std::end(field), WCHAR{0}) != std::end(field);
}

// The names the module's dynamic symbol table defines.
std::vector<std::string> ExportedNames(const std::filesystem::path& module) {
  std::vector<std::string> names;
  const std::string command = "nm -D --defined-only '" + module.string() + "' 2>/dev/null";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (pipe == nullptr) return names;
  char line[512];
  while (std::fgets(line, sizeof line, pipe.get()) != nullptr) {
    std::string text(line);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    const std::size_t space = text.find_last_of(' ');
    if (space != std::string::npos) names.push_back(text.substr(space + 1));
  }
  return names;
}

// A tag as a client item makes it, on one of the model's address hints.
class ClientTag final : public CTag {
 public:
  explicit ClientTag(const CString& address) : CTag(false) {
    SetName(address);
    SetAddress(address);
    SetRawDataType(DATATYPE_DEFAULT);
    SetReadWrite(0);
    SetScanRate(100);
    SetFlag(kFlagValid | kFlagClientTag, true);
  }
};

class DriverConformance : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    serial::SetPortPath(kPort, "/nonexistent/conformance-port");
    // The vendors' libraries behind the program folder's wrappers are the tests' simulated ones.
    ASSERT_TRUE(wrapper_tests::SetVendorLibraryPath(u"Fwlib32", NX_CNC_SIM_LIBRARY));
    ASSERT_TRUE(wrapper_tests::SetVendorLibraryPath(u"PTACC", NX_POINT_DATABASE));
    ASSERT_TRUE(wrapper_tests::SetVendorLibraryPath(u"WWHEAP", NX_POINT_DATABASE));
  }
  void TearDown() override { serial::SetPortPath(kPort, ""); }

  std::filesystem::path Module() const { return DriversFolder() / GetParam(); }
  std::u16string ModulePath() const { return Wide(Module().string()); }

  TestServer m_server;
  RegistrySandbox m_registry;
};

TEST_P(DriverConformance, IsFoundOnceByTheDriverHostAndLeftUnloaded) {
  CDriverTable table;
  ASSERT_TRUE(table.EnumerateDrivers(Wide(DriversFolder().string() + "/").c_str()));
  int found = 0;
  for (int i = 0; i < table.GetCount(); ++i) {
    CDriver* driver = table.GetAt(i);
    if (driver->GetFileName() != CString(Wide(GetParam()).c_str())) continue;
    ++found;
    EXPECT_FALSE(driver->IsLoaded());
    EXPECT_EQ(table.FindDriver(driver->GetDriverName()), driver);
  }
  EXPECT_EQ(found, 1);
}

// An XML project binds the driver's prefix from the program folder's schema file named after
// it: without it the driver's settings there would be passed over as unknown.
TEST_P(DriverConformance, ShipsTheSchemaFileOfItsNamespaceInXmlProjects) {
  CDriver driver(ModulePath().c_str());
  const std::filesystem::path schema =
      std::filesystem::path(NX_PROGRAM_DIR) / "schemas" / (text::Utf16ToUtf8(driver.GetShortName()) + ".xsd");
  std::ifstream file(schema);
  ASSERT_TRUE(file.is_open()) << schema;
  const std::string content((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const std::string uri = text::Utf16ToUtf8(static_cast<const WCHAR*>(model::DriverNamespace(driver)));
  EXPECT_NE(content.find("targetNamespace=\"" + uri + "\""), std::string::npos) << schema;
}

TEST_P(DriverConformance, InformationBlockAndModelsHoldTheirInvariants) {
  CDriver driver(ModulePath().c_str());
  ASSERT_NO_THROW(driver.LoadDriver());
  const _tagDRIVERINFO& info = driver.GetDriverInfo();
  EXPECT_EQ(info.dwSize, kDriverInfoSize);
  ASSERT_TRUE(Terminated(info.szName));
  ASSERT_TRUE(Terminated(info.szFamilyName));
  EXPECT_NE(info.szName[0], 0) << "a driver needs a name";
  EXPECT_TRUE(info.dwInterfaceType == kInterfaceNoPort || info.dwInterfaceType == kInterfaceFrameworkPort ||
              info.dwInterfaceType == kInterfaceEthernet || info.dwInterfaceType == kInterfaceCard ||
              info.dwInterfaceType == kInterfaceClient)
      << "interface type " << info.dwInterfaceType;
  EXPECT_GE(info.dwMaxChannels, 1u);
  ASSERT_GE(driver.GetModelCount(), 1);
  std::set<std::u16string> names;
  for (int i = 0; i < driver.GetModelCount(); ++i) {
    const CModelInfo* model = driver.GetModel(i);
    ASSERT_NE(model->GetName(), nullptr);
    const std::u16string name(model->GetName());
    EXPECT_FALSE(name.empty()) << "model " << i;
    EXPECT_TRUE(names.insert(name).second) << "model " << i << " repeats a name";
    EXPECT_GE(model->GetMaxDevices(), 1) << "model " << i;
  }
}

TEST_P(DriverConformance, ExportsItsEntryPointsAndNothingElse) {
  const std::vector<std::string> names = ExportedNames(Module());
  ASSERT_FALSE(names.empty()) << "nm found no exports";
  for (const std::string& name : names) {
    EXPECT_TRUE(name == "DllMain" || name.starts_with("fn_")) << "exports " << name;
  }
  for (const char* required : {"fn_GetDriverInfo", "fn_GetModelInfo", "fn_Start", "fn_Stop", "fn_CreateContext",
                               "fn_DeleteContext", "fn_AddTag", "fn_RemoveTag", "fn_WriteTag"}) {
    EXPECT_NE(std::find(names.begin(), names.end(), required), names.end()) << "misses " << required;
  }
}

// A channel of the driver on `port` with one device of the driver's first model. A listener
// takes a port of the system's choosing, so that suites running side by side never meet.
struct ChannelWithDevice {
  CChannel& channel;
  CDevice& device;
};
ChannelWithDevice AddChannelWithDevice(CChannelTable& table, CDriver& driver, LONG port) {
  const CModelInfo& model = *driver.GetModel(0);
  auto* channel = new CChannel();
  channel->SetName(u"Channel1");
  EXPECT_EQ(table.AddChannel(channel, false, nullptr, nullptr, nullptr), 1);
  channel->SetDriver(&driver);
  _tagCOMPARAMS params;
  channel->GetCommParams(params);
  params.nPort = port;
  channel->SetCommParams(params);
  channel->SetUnsolicitedEncapsulationPort(0);
  auto* device = new CDevice(&driver);
  device->SetName(u"Device1");
  device->SetModel(model.GetName());
  if (model.GetIDType() == CModelInfo::IDTYPE_STRING) {
    device->SetId(model.GetDefStringID());
  } else {
    device->SetId(model.GetDefID());
  }
  EXPECT_EQ(channel->AddDevice(device, false, nullptr, nullptr), 1);
  return {*channel, *device};
}

// Scans a few client tags on the model's address hints for a while, then stops them.
void ScanHintsForAWhile(CDriver& driver, CDevice& device) {
  const CModelInfo& model = *driver.GetModel(0);
  std::vector<CTag*> tags;
  for (UINT i = 0; i < model.GetNumHints() && tags.size() < kTagsPerRound; ++i) {
    auto* tag = new ClientTag(model.GetHint(i).GetText());
    if (!device.AddClientTag(tag)) {
      delete tag;
      continue;
    }
    driver.StartScan(tag);
    tag->UpdateActiveRefCount(1);
    tags.push_back(tag);
  }
  std::this_thread::sleep_for(kRunTime);
  for (CTag* tag : tags) {
    driver.StopScan(tag);
    tag->UpdateActiveRefCount(-1);
  }
}

TEST_P(DriverConformance, ChannelsAndTagsSurviveStartStopAndUnloadChurn) {
  CDriver driver(ModulePath().c_str());
  m_server.ClearEvents();
  ASSERT_NO_THROW(driver.LoadDriver());
  for (int round = 0; round < kChurnRounds; ++round) {
    CChannelTable table;
    m_server.application.channelTable = &table;
    host::ScopedChannelDirectory installedChannels{&table};
    auto [channel, device] = AddChannelWithDevice(table, driver, kPort);
    if (ChannelsRefused()) {
      EXPECT_FALSE(channel.IsStarted()) << "round " << round;
      EXPECT_FALSE(m_server.EventTexts().empty()) << "round " << round << ": a channel refused without a reason logged";
    } else {
      EXPECT_TRUE(channel.IsStarted()) << "round " << round;
    }
    ScanHintsForAWhile(driver, device);
    table.Stop();
    EXPECT_FALSE(channel.IsStarted()) << "round " << round;
    m_server.application.channelTable = nullptr;
  }
  EXPECT_EQ(driver.GetUseCount(), 0);
  driver.UnloadDriver();
  EXPECT_FALSE(driver.IsLoaded());
}

// A driver on the framework's port opens a channel of each Ethernet encapsulation it offers
// (the encapsulation client, the unsolicited listener) and scans on it: the port's opening
// keeps the lock order, which the debug build checks.
TEST_P(DriverConformance, OpensAChannelOfEveryEncapsulationItOffers) {
  if (ChannelsRefused()) GTEST_SKIP() << "the channels are refused";
  CDriver driver(ModulePath().c_str());
  ASSERT_NO_THROW(driver.LoadDriver());
  const _tagDRIVERINFO& info = driver.GetDriverInfo();
  if (info.dwInterfaceType != kInterfaceFrameworkPort) GTEST_SKIP() << "the driver has no framework port";
  const struct {
    LONG port;
    DWORD flag;
  } kinds[] = {{kPortEncapsulation, kDriverFlagEncapsulation},
               {kPortUnsolicitedEncapsulation, kDriverFlagUnsolicitedListener}};
  for (const auto& kind : kinds) {
    if ((info.dwFlags & kind.flag) == 0) continue;
    SCOPED_TRACE(kind.port);
    CChannelTable table;
    m_server.application.channelTable = &table;
    host::ScopedChannelDirectory installedChannels{&table};
    auto [channel, device] = AddChannelWithDevice(table, driver, kind.port);
    EXPECT_TRUE(channel.IsStarted());
    ScanHintsForAWhile(driver, device);
    table.Stop();
    m_server.application.channelTable = nullptr;
  }
  driver.UnloadDriver();
}

// Every entry point with nothing behind its handles: null pointers, and a channel, device
// and tag the driver has never seen.
void CallWithUnknownHandles(HMODULE module, CDriver& driver) {
  const auto entry = [module](const char* name) { return GetProcAddress(module, name); };
  using model::host::DriverEntryPoints;
  CChannel channel;
  CDevice device(&driver);
  ClientTag tag(u"1");
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_I4;
  value.lVal = 1;
  CString address(u"1");
  CString deviceId(u"1");
  CModelInfo model;
  int dataType = DATATYPE_DEFAULT;
  int access = 0;

  if (auto* f = reinterpret_cast<decltype(DriverEntryPoints::AddTag)>(entry("fn_AddTag"))) {
    f(nullptr);
    f(&tag);
  }
  if (auto* f = reinterpret_cast<decltype(DriverEntryPoints::RemoveTag)>(entry("fn_RemoveTag"))) {
    f(nullptr);
    f(&tag);
  }
  if (auto* f = reinterpret_cast<decltype(DriverEntryPoints::WriteTag)>(entry("fn_WriteTag"))) {
    f(nullptr, nullptr, 0);
    f(&tag, &value, 1);
  }
  for (const char* name : {"fn_StartScan", "fn_StopScan", "fn_Rescan"}) {
    if (auto* f = reinterpret_cast<decltype(DriverEntryPoints::StartScan)>(entry(name))) {
      f(nullptr);
      f(&tag);
    }
  }
  if (auto* f = reinterpret_cast<decltype(DriverEntryPoints::DeleteContext)>(entry("fn_DeleteContext"))) {
    f(nullptr);
    f(&channel);
  }
  if (auto* f =
          reinterpret_cast<decltype(DriverEntryPoints::AutoGenerateTagDatabase)>(entry("fn_AutoGenerateTagDatabase"))) {
    f(nullptr, nullptr);
    f(&channel, &device);
  }
  if (auto* f = reinterpret_cast<decltype(DriverEntryPoints::OnDeviceEnableStateChanged)>(
          entry("fn_OnDeviceEnableStateChanged"))) {
    f(nullptr, nullptr, true);
    f(&channel, &device, false);
  }
  if (auto* f = reinterpret_cast<decltype(DriverEntryPoints::GetModelInfo)>(entry("fn_GetModelInfo"))) {
    EXPECT_EQ(f(-1, &model), 0);
    EXPECT_EQ(f(1 << 20, &model), 0);
    EXPECT_EQ(f(0, nullptr), 0);
  }
  if (auto* f = reinterpret_cast<decltype(DriverEntryPoints::GetModelIndex)>(entry("fn_GetModelIndex"))) {
    EXPECT_EQ(f(nullptr), -1);
    EXPECT_EQ(f(u"no such model"), -1);
  }
  if (auto* f = reinterpret_cast<decltype(DriverEntryPoints::GetNewModelName)>(entry("fn_GetNewModelName"))) {
    f(nullptr);
  }
  if (auto* f = reinterpret_cast<decltype(DriverEntryPoints::IsDeviceIDValid)>(entry("fn_IsDeviceIDValid"))) {
    f(nullptr, nullptr, deviceId, nullptr);
  }
  if (auto* f = reinterpret_cast<decltype(DriverEntryPoints::IsDeviceIDValidEx)>(entry("fn_IsDeviceIDValidEx"))) {
    f(nullptr, nullptr, nullptr, deviceId, nullptr);
    f(&channel, &device, nullptr, deviceId, nullptr);
  }
  if (auto* f = reinterpret_cast<decltype(DriverEntryPoints::IsAddressValid)>(entry("fn_IsAddressValid"))) {
    f(nullptr, address, dataType, access, false, false);
    f(&device, address, dataType, access, false, false);
  }
  if (auto* f = reinterpret_cast<decltype(DriverEntryPoints::GetLastAddressError)>(entry("fn_GetLastAddressError"))) {
    f();
  }
  if (auto* f = reinterpret_cast<decltype(DriverEntryPoints::CreateContext)>(entry("fn_CreateContext"))) f(nullptr);
  if (auto* f = reinterpret_cast<decltype(DriverEntryPoints::CreateCustomProp)>(entry("fn_CreateCustomProp"))) {
    delete f(nullptr, nullptr);
  }
  if (auto* f =
          reinterpret_cast<decltype(DriverEntryPoints::AssignChannelPropSheet)>(entry("fn_AssignChannelPropSheet"))) {
    f(nullptr);
  }
  if (auto* f =
          reinterpret_cast<decltype(DriverEntryPoints::AssignDevicePropSheet)>(entry("fn_AssignDevicePropSheet"))) {
    f(nullptr);
  }
  if (auto* f = reinterpret_cast<decltype(DriverEntryPoints::GetRuntimeFileDependencies)>(
          entry("fn_GetRuntimeFileDependencies"))) {
    f(nullptr);
  }
  if (auto* f = reinterpret_cast<decltype(DriverEntryPoints::OnDeviceIDWizard)>(entry("fn_OnDeviceIDWizard"))) {
    f(nullptr, nullptr, nullptr, deviceId);
    f(nullptr, &channel, &device, deviceId);
  }
  if (auto* f = reinterpret_cast<decltype(DriverEntryPoints::LoadSaveGlobalData)>(entry("fn_LoadSaveGlobalData"))) {
    f(1, nullptr);
    f(0, nullptr);
  }
  if (auto* f =
          reinterpret_cast<decltype(DriverEntryPoints::LoadSaveGlobalDataXml)>(entry("fn_LoadSaveGlobalDataXml"))) {
    f(1, nullptr, nullptr, nullptr);
    f(0, nullptr, nullptr, nullptr);
  }
}

TEST_P(DriverConformance, EveryEntryPointAnswersUnknownHandlesStoppedAndStarted) {
  CDriver driver(ModulePath().c_str());
  ASSERT_NO_THROW(driver.LoadDriver());
  // Loaded as the server loads it, with its load entry.
  HMODULE module = LoadLibrary(ModulePath().c_str());
  ASSERT_NE(module, nullptr);
  CallWithUnknownHandles(module, driver);
  auto* start = reinterpret_cast<decltype(model::host::DriverEntryPoints::Start)>(GetProcAddress(module, "fn_Start"));
  auto* stop = reinterpret_cast<decltype(model::host::DriverEntryPoints::Stop)>(GetProcAddress(module, "fn_Stop"));
  ASSERT_NE(start, nullptr);
  ASSERT_NE(stop, nullptr);
  start(nullptr, nullptr);
  CallWithUnknownHandles(module, driver);
  stop();
  FreeLibrary(module);
}

TEST_P(DriverConformance, CarriesEveryTextOfTheFramework) {
  void* module = dlopen(Module().c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(module, nullptr) << dlerror();
  nx::test::ExpectEveryNamedIdHasText(dlsym(module, "fn_GetDriverInfo"), {"drivers/vallib_3/framework_strings.h"});
  dlclose(module);
}

// Every dialog of the driver drawn in the dialog font: no control outside its dialog, no two
// shown controls over each other, no caption wider or taller than its control.
TEST_P(DriverConformance, EveryDialogTemplateLaysItsControlsOutWithinTheDialogAndTheirCaptionsWhole) {
  HMODULE module = LoadLibrary(ModulePath().c_str());
  ASSERT_NE(module, nullptr);
  const std::vector<std::string> faults = nx::ui::CheckDialogLayouts(module);
  FreeLibrary(module);
  EXPECT_EQ(faults, std::vector<std::string>{});
}

// The driver announces itself when it starts with its description and version: its version
// record must give both, or the event reads " V0.0.0.0 - U".
TEST_P(DriverConformance, DescribesItselfAndItsVersionForTheEventItsStartLogs) {
  HMODULE module = LoadLibrary(ModulePath().c_str());
  ASSERT_NE(module, nullptr);
  const std::optional<nx::resources::ModuleVersion> version = nx::resources::GetModuleVersion(module);
  FreeLibrary(module);
  ASSERT_TRUE(version) << "the driver has no version record";
  EXPECT_FALSE(version->fileDescription.empty());
  EXPECT_NE(version->fileVersion, (std::array<WORD, 4>{})) << "version 0.0.0.0";
}

INSTANTIATE_TEST_SUITE_P(ProgramFolder, DriverConformance, ::testing::ValuesIn(ProgramDrivers()), DriverCaseName);

}  // namespace
}  // namespace nx::model::records_test
