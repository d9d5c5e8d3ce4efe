// A user's Modbus Plus channel in the server's application object, in this process: the
// driver's settings have no XML form, so a user makes the channel, its node and tags in the
// session (here through the project's own tables, as the wizards do) rather than in an XML
// project. The node's path is bridged by the mailbox adapter stand-in of the program folder to
// pymodbus's Modbus TCP server. The node's Concept variable export file is imported by the
// server's tag generation and the imported tags read the server's registers and inputs; the
// Double, LBCD, string and array tags are written through an OPC client, land in pymodbus's
// registers in the device's word and byte orders (read there by libmodbus's client) and read
// back through the driver.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/contract/channel.h"
#include "common/contract/custom_prop.h"
#include "common/contract/device.h"
#include "common/contract/tag.h"
#include "drivers/modbus/tests/sim/mbplus/master_network.h"
#include "platform/com/bstr.h"
#include "platform/com/safearray.h"
#include "platform/com/variant.h"
#include "platform/files/memory_file.h"
#include "platform/paths/paths.h"
#include "platform/resources/library.h"
#include "platform/text/utf.h"
#include "server/model/tags/tag_table.h"
#include "tests/end_to_end/item_values.h"
#include "tests/end_to_end/nexhost_fixture.h"
#include "tests/end_to_end/opc_group_client.h"
#include "tests/peers/pymodbus_server.h"

// libmodbus's header defines TRUE and FALSE; it comes after the project's.
#include <modbus/modbus.h>

namespace nx::app::test {
namespace {

using namespace std::chrono_literals;

constexpr std::array<unsigned char, 5> kNode{1, 0, 0, 0, 0};

// A 32-bit count and that many UTF-16 code units: a text of a binary settings record.
std::vector<BYTE> RecordText(const std::u16string& text) {
  std::vector<BYTE> bytes;
  const auto count = static_cast<std::uint32_t>(text.size());
  for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<BYTE>(count >> shift));
  for (const char16_t unit : text) {
    bytes.push_back(static_cast<BYTE>(unit));
    bytes.push_back(static_cast<BYTE>(unit >> 8));
  }
  return bytes;
}

// Names the device's Concept variable file as its binary settings record carries it (the
// device page stores it there; the driver's settings have no XML form): the record saved,
// its default file name "*.txt" replaced by `file`, and the record loaded again.
bool NameImportFile(CCustomProp& settings, const std::u16string& file) {
  CMemFile saved;
  if (settings.Save(&saved) == 0) return false;
  std::vector<BYTE> record = saved.Detach();
  const std::vector<BYTE> unset = RecordText(u"*.txt");
  const auto at = std::search(record.begin(), record.end(), unset.begin(), unset.end());
  if (at == record.end()) return false;
  const std::vector<BYTE> named = RecordText(file);
  record.insert(record.erase(at, at + static_cast<std::ptrdiff_t>(unset.size())), named.begin(), named.end());
  CMemFile load(record.data(), static_cast<UINT>(record.size()));
  return settings.Load(&load) != 0;
}

// The registers' words of a double, first word low.
std::array<std::uint16_t, 4> WordsOf(double value) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return {static_cast<std::uint16_t>(bits), static_cast<std::uint16_t>(bits >> 16),
          static_cast<std::uint16_t>(bits >> 32), static_cast<std::uint16_t>(bits >> 48)};
}

// An array variant of `type` elements holding the values.
template <typename T>
VARIANT ArrayOf(VARTYPE type, const std::vector<T>& values) {
  VARIANT array{};
  array.vt = static_cast<VARTYPE>(VT_ARRAY | type);
  array.parray = SafeArrayCreateVector(type, 0, static_cast<ULONG>(values.size()));
  for (LONG i = 0; i < static_cast<LONG>(values.size()); ++i) {
    T value = values[static_cast<std::size_t>(i)];
    SafeArrayPutElement(array.parray, &i, &value);
  }
  return array;
}

// The elements of the item's value read from the cache as doubles, when its quality is good.
std::optional<std::vector<double>> GoodArray(OpcGroupClient& client, OPCHANDLE item) {
  OPCITEMSTATE state{};
  if (FAILED(client.Read(item, OPC_DS_CACHE, &state))) return std::nullopt;
  std::optional<std::vector<double>> elements;
  if ((state.wQuality & OPC_QUALITY_MASK) == OPC_QUALITY_GOOD && (state.vDataValue.vt & VT_ARRAY) != 0) {
    LONG upper = -1;
    SafeArrayGetUBound(state.vDataValue.parray, 1, &upper);
    elements.emplace();
    for (LONG i = 0; i <= upper; ++i) {
      VARIANT element{};
      element.vt = static_cast<VARTYPE>(state.vDataValue.vt & ~VT_ARRAY);
      SafeArrayGetElement(state.vDataValue.parray, &i, &element.bVal);
      VARIANT number{};
      VariantChangeType(&number, &element, 0, VT_R8);
      elements->push_back(number.dblVal);
    }
  }
  VariantClear(&state.vDataValue);
  return elements;
}

class ModbusPlusEndToEndTest : public ::testing::Test {
 protected:
  ModbusPlusEndToEndTest() {
    std::filesystem::copy_file(NX_MODBUS_PLUS_CONCEPT_FILE, concept_);
    // The adapter library the driver binds, loaded first so that the node's path is mapped
    // before the driver sends anything.
    adapter_ = LoadLibrary(paths::FromOs((folder_.Path() / "drivers/peermbxx.edl").string()).c_str());
    if (adapter_ != nullptr && controls_.Bind(adapter_, GetProcAddress) && pymodbus_.Started()) {
      controls_.route(kNode.data(), pymodbus_.Port());
    }
    registers_ = modbus_new_tcp("127.0.0.1", pymodbus_.Port());
    modbus_set_slave(registers_, 1);
  }
  ~ModbusPlusEndToEndTest() override {
    modbus_close(registers_);
    modbus_free(registers_);
    if (controls_.route != nullptr) controls_.route(kNode.data(), 0);
    if (adapter_ != nullptr) FreeLibrary(adapter_);
  }

  // pymodbus's holding registers from `first` (zero based), read by libmodbus's client.
  std::vector<std::uint16_t> Registers(int first, int count) {
    std::vector<std::uint16_t> words(static_cast<std::size_t>(count));
    if (!connected_) connected_ = modbus_connect(registers_) == 0;
    if (!connected_ || modbus_read_registers(registers_, first, count, words.data()) != count) return {};
    return words;
  }

  ProgramFolder folder_{false};
  paths::ScopedProgramFolder programFolder_{paths::FromOs(folder_.Path().string())};
  const std::filesystem::path project_ = CopyDefaultProject(folder_, "projects/plant.opf");
  const std::filesystem::path concept_ = folder_.Path() / "projects/plant_variables.txt";
  modbus::test::PymodbusServer pymodbus_{NX_PYMODBUS_SERVER_SCRIPT, net::Protocol::Tcp};
  HMODULE adapter_ = nullptr;
  MbplusMasterControls controls_;
  modbus_t* registers_ = nullptr;
  bool connected_ = false;
};

TEST_F(ModbusPlusEndToEndTest, AUsersProjectImportsItsConceptFileAndReadsAndWritesPymodbusThroughTheAdapter) {
  ASSERT_TRUE(pymodbus_.Started());
  ASSERT_NE(controls_.route, nullptr) << "the program folder's mailbox adapter stand-in";
  InProcessServer server({project_.string()});
  ASSERT_TRUE(server.started);
  CChannel* channel = AddChannelOf(server.app, u"Modbus Plus", u"Plant");
  ASSERT_NE(channel, nullptr);
  auto* device = new CDevice(channel->GetDriver());
  device->SetName(u"Pump");
  device->SetModel(u"Modbus");
  device->SetId(u"DM.1.0.0.0.0");
  ASSERT_EQ(channel->AddDevice(device, false, nullptr, nullptr), 1);
  ASSERT_TRUE(channel->IsStarted());
  struct Made {
    const WCHAR* name;
    const WCHAR* address;
    DATATYPE type;
  };
  const Made kMade[] = {
      {u"Total", u"400041", DATATYPE_DOUBLE},
      {u"Batch", u"400051", DATATYPE_LBCD},
      {u"Label", u"400061.10H", DATATYPE_STRING},
      {u"Levels", u"400071 [4]", DATATYPE_WORD_ARRAY},
      {u"Factors", u"400081 [2]", DATATYPE_DOUBLE_ARRAY},
  };
  for (const Made& made : kMade) {
    auto* tag = new CTag(true);
    tag->SetName(made.name);
    tag->SetAddress(made.address);
    tag->SetRawDataType(made.type);
    tag->SetReadWrite(1);
    tag->SetScanRate(100);
    ASSERT_EQ(device->AddTag(tag, true), 1) << text::Utf16ToUtf8(made.name);
  }
  OpcGroupClient client(server.app.GetAppClsid());

  // The Concept file's variables become the node's tags: holding registers 100 + i and
  // inputs on at odd numbers, the device zero based and its first word low.
  ASSERT_TRUE(NameImportFile(*device->GetCustomProp(), paths::FromOs(concept_.string())));
  channel->AutoGenerateTagDatabase(device);
  ASSERT_TRUE(PumpUntil([&] { return device->GetTagTable()->Find(u"Ready") != nullptr; })) << "the imported tags";
  const std::vector<OPCHANDLE> imported =
      client.AddItems({{u"Plant.Pump.Pump_Speed"}, {u"Plant.Pump.Count"}, {u"Plant.Pump.Ready"}});
  ASSERT_EQ(imported.size(), 3u);
  EXPECT_TRUE(ComesToRead(client, imported[0], 109));
  EXPECT_TRUE(ComesToRead(client, imported[1], 129 + 130 * 65536.0));
  EXPECT_TRUE(ComesToRead(client, imported[2], -1));  // VARIANT_TRUE
  EXPECT_EQ(device->GetTagTable()->Find(u"SYSTEM"), nullptr) << "a system variable is not imported";

  // The tags made in the session, written and read back.
  const std::vector<OPCHANDLE> items = client.AddItems({{u"Plant.Pump.Total"},
                                                        {u"Plant.Pump.Batch"},
                                                        {u"Plant.Pump.Label"},
                                                        {u"Plant.Pump.Levels"},
                                                        {u"Plant.Pump.Factors"}});
  ASSERT_EQ(items.size(), 5u);
  enum { kTotal, kBatch, kLabel, kLevels, kFactors };
  EXPECT_TRUE(PumpUntil([&] {
    return GoodArray(client, items[kLevels]) == std::vector<double>{170, 171, 172, 173};
  })) << "the array reads pymodbus's registers";

  VARIANT total = NumberOfType(VT_R8, 1234.5678);
  VARIANT batch = NumberOfType(VT_I4, 12345678);
  VARIANT label{};
  label.vt = VT_BSTR;
  label.bstrVal = SysAllocString(u"Hello");
  VARIANT levels = ArrayOf<std::uint16_t>(VT_UI2, {1, 2, 3, 4});
  VARIANT factors = ArrayOf<double>(VT_R8, {0.5, -2.25});
  EXPECT_EQ(client.Write(items[kTotal], total), S_OK);
  EXPECT_EQ(client.Write(items[kBatch], batch), S_OK);
  EXPECT_EQ(client.Write(items[kLabel], label), S_OK);
  EXPECT_EQ(client.Write(items[kLevels], levels), S_OK);
  EXPECT_EQ(client.Write(items[kFactors], factors), S_OK);
  VariantClear(&label);
  VariantClear(&levels);
  VariantClear(&factors);

  // In pymodbus's registers: each value first word low, the string's high bytes first.
  const std::array<std::uint16_t, 4> totalWords = WordsOf(1234.5678);
  std::vector<std::uint16_t> factorWords;
  for (const double factor : {0.5, -2.25}) {
    for (const std::uint16_t word : WordsOf(factor)) factorWords.push_back(word);
  }
  struct Landed {
    const char* what;
    int first;
    std::vector<std::uint16_t> words;
  };
  const Landed kLanded[] = {
      {"Double", 40, {totalWords.begin(), totalWords.end()}},
      {"LBCD", 50, {0x5678, 0x1234}},
      // The text and its terminator, the rest of the string's registers left as they were.
      {"string", 60, {0x4865, 0x6C6C, 0x6F00, 163, 164}},
      {"Word array", 70, {1, 2, 3, 4}},
      {"Double array", 80, factorWords},
  };
  for (const Landed& landed : kLanded) {
    std::vector<std::uint16_t> read;
    EXPECT_TRUE(PumpUntil([&] {
      read = Registers(landed.first, static_cast<int>(landed.words.size()));
      return read == landed.words;
    })) << landed.what
        << ": " << ::testing::PrintToString(read);
  }

  // And the driver reads them back.
  EXPECT_TRUE(ComesToRead(client, items[kTotal], 1234.5678));
  EXPECT_TRUE(ComesToRead(client, items[kBatch], 12345678));
  EXPECT_TRUE(PumpUntil([&] { return GoodText(client, items[kLabel]) == u"Hello"; }))
      << text::Utf16ToUtf8(GoodText(client, items[kLabel]).value_or(u"(bad)"));
  EXPECT_TRUE(PumpUntil([&] { return GoodArray(client, items[kLevels]) == std::vector<double>{1, 2, 3, 4}; }));
  EXPECT_TRUE(PumpUntil([&] { return GoodArray(client, items[kFactors]) == std::vector<double>{0.5, -2.25}; }));
}

}  // namespace
}  // namespace nx::app::test
