// Address checks of every model: the check code, the normal form, the chosen data type and
// access, and the area and protocol address the engine works with.
#include "drivers/modbus/drv_modbus_rtu/addresses.h"

#include <gtest/gtest.h>

#include <string>

namespace nx::modbus_rtu {
namespace {

// Cuts each UTF-16 unit down to one char, which keeps the text only for ASCII; the addresses in
// these tables are ASCII.
std::string Narrow(std::u16string_view text) { return std::string(text.begin(), text.end()); }

// Device settings variants the cases ask for.
enum class Variant { Defaults, OneBased, OneBasedBits, Modicon, MaskWrites, NoFunction06, NoFunction05, Holding10 };

// Changes at most one of the model's default settings, so a row shows the effect of that setting
// alone. WithModelRules runs last so that the model's rules also apply to the changed setting.
ModbusDeviceSettings SettingsFor(Model model, Variant variant) {
  ModbusDeviceSettings s = DefaultSettings(model);
  switch (variant) {
    case Variant::OneBased:
      s.zeroBased = false;
      break;
    case Variant::OneBasedBits:
      s.zeroBasedBits = false;
      break;
    case Variant::Modicon:
      s.modiconBits = true;
      break;
    case Variant::MaskWrites:
      s.maskWrites = true;
      break;
    case Variant::NoFunction06:
      s.function06 = false;
      break;
    case Variant::NoFunction05:
      s.function05 = false;
      break;
    case Variant::Holding10:
      s.holdingBlock = 10;
      break;
    case Variant::Defaults:
      break;
  }
  return WithModelRules(s, model);
}

// One row of the table, filled by position, so moving a member shifts the meaning of the rows.
// Rows for refused addresses stop after `code` and leave the rest at their defaults.
struct Case {
  Model model;
  const char16_t* text;
  int type;
  // Requested access: kRw, or -1 for no request. With -1 a coil comes back read/write and a
  // discrete input read-only. Asking kRw for 100001 is refused with 3, while Daniel's 4096 takes
  // the same request and is lowered to kRo.
  int access;
  Variant variant;
  // Expected result, 0 for a valid address. Among the refusals, 465537 gives 5 as it lies past the
  // last register, 400001 as DATATYPE_CHAR gives 2 for the type, `000001 [33]` gives 7 for the
  // array size, and Elliott's `405001 [2]` gives 8.
  int code;
  // For valid addresses:
  const char16_t* normal = u"";
  // Can differ from the requested type even when one was given: DATATYPE_FLOAT on `400001 [2][3]`
  // becomes DATATYPE_FLOAT_ARRAY.
  int chosenType = 0;
  int chosenAccess = 0;
  // For the generic model this equals the address's first digit. Other models split further:
  // Elliott's 405001 is in area 5, and Omni's 3001, 5001 and 7001 are in 6, 8 and 9.
  int area = 0;
  // Generic addresses count from one in the text, so 465536 gives 65535 and H4001A gives 0x1A - 1
  // = 0x19; with `zeroBased` off, 400000 gives 0. Plain Omni numbers stand as written, 3001 giving
  // 3001.
  std::uint32_t start = 0;
};

// Requests no particular type, so the check picks one by address: DATATYPE_WORD for 400001,
// DATATYPE_BOOLEAN for 000001, DATATYPE_STRING for 400001.10h.
constexpr int D = DATATYPE_DEFAULT;
constexpr int kRw = 1;
constexpr int kRo = 0;

// Several limits are pinned by a pair of rows, one on each side. A LONG fills two registers, so it
// may start at 65534 (465535) but not at 65535; a DOUBLE fills four, so 65532 (465533) is its last
// start. Eight words from 465530 would reach 65529 + 7 = 65536, one past the end. With Holding10 a
// block has 10 registers, while 2 x 3 floats need 2 x 3 x 2 = 12.
const Case kCases[] = {
    // Generic model: areas, zero- and one-based addressing, forms.
    {Model::Modbus, u"400001", D, -1, Variant::Defaults, 0, u"400001", DATATYPE_WORD, kRw, 4, 0},
    {Model::Modbus, u"40001", D, -1, Variant::Defaults, 0, u"400001", DATATYPE_WORD, kRw, 4, 0},
    {Model::Modbus, u"400000", D, -1, Variant::Defaults, 5},
    {Model::Modbus, u"400000", D, -1, Variant::OneBased, 0, u"400000", DATATYPE_WORD, kRw, 4, 0},
    {Model::Modbus, u"465536", D, -1, Variant::Defaults, 0, u"465536", DATATYPE_WORD, kRw, 4, 65535},
    {Model::Modbus, u"465536", D, -1, Variant::OneBased, 5},
    {Model::Modbus, u"465537", D, -1, Variant::Defaults, 5},
    {Model::Modbus, u"h4001a", D, -1, Variant::Defaults, 0, u"H40001A", DATATYPE_WORD, kRw, 4, 0x19},
    {Model::Modbus, u"000001", D, -1, Variant::Defaults, 0, u"000001", DATATYPE_BOOLEAN, kRw, 0, 0},
    {Model::Modbus, u"100001", D, -1, Variant::Defaults, 0, u"100001", DATATYPE_BOOLEAN, kRo, 1, 0},
    {Model::Modbus, u"100001", D, kRw, Variant::Defaults, 3},
    {Model::Modbus, u"300001", D, -1, Variant::Defaults, 0, u"300001", DATATYPE_WORD, kRo, 3, 0},
    {Model::Modbus, u"300001", DATATYPE_FLOAT, kRw, Variant::Defaults, 3},
    {Model::Modbus, u"300001", DATATYPE_BOOLEAN, -1, Variant::Defaults, 2},
    {Model::Modbus, u"400001", DATATYPE_STRING, -1, Variant::Defaults, 2},
    {Model::Modbus, u"400001", DATATYPE_CHAR, -1, Variant::Defaults, 2},
    {Model::Modbus, u"400001", DATATYPE_DATE, -1, Variant::Defaults, 2},
    {Model::Modbus, u"465535", DATATYPE_LONG, -1, Variant::Defaults, 0, u"465535", DATATYPE_LONG, kRw, 4, 65534},
    {Model::Modbus, u"465536", DATATYPE_LONG, -1, Variant::Defaults, 5},
    {Model::Modbus, u"465533", DATATYPE_DOUBLE, -1, Variant::Defaults, 0, u"465533", DATATYPE_DOUBLE, kRw, 4, 65532},
    {Model::Modbus, u"465534", DATATYPE_DOUBLE, -1, Variant::Defaults, 5},
    {Model::Modbus, u"000001.1", D, -1, Variant::Defaults, 1},
    {Model::Modbus, u"200001", D, -1, Variant::Defaults, 1},
    // Arrays.
    {Model::Modbus, u"400001 [2][3]", DATATYPE_FLOAT, -1, Variant::Defaults, 0, u"400001 [2][3]", DATATYPE_FLOAT_ARRAY,
     kRw, 4, 0},
    {Model::Modbus, u"400001 [2][3]", DATATYPE_FLOAT, -1, Variant::Holding10, 7},
    {Model::Modbus, u"400001[5]", DATATYPE_WORD, -1, Variant::Defaults, 0, u"400001 [5]", DATATYPE_WORD_ARRAY, kRw, 4,
     0},
    {Model::Modbus, u"000001 [32]", D, -1, Variant::Defaults, 0, u"000001 [32]", DATATYPE_BOOLEAN_ARRAY, kRw, 0, 0},
    {Model::Modbus, u"000001 [33]", D, -1, Variant::Defaults, 7},
    {Model::Modbus, u"465530 [8]", D, -1, Variant::Defaults, 7},
    // Register bits.
    {Model::Modbus, u"40001.15", D, -1, Variant::Defaults, 0, u"400001.15", DATATYPE_BOOLEAN, kRw, 4, 0},
    {Model::Modbus, u"40001.16", D, -1, Variant::Defaults, 1},
    {Model::Modbus, u"40001.16", D, -1, Variant::OneBasedBits, 0, u"400001.16", DATATYPE_BOOLEAN, kRw, 4, 0},
    {Model::Modbus, u"40001.0", D, -1, Variant::OneBasedBits, 1},
    {Model::Modbus, u"40001.1", DATATYPE_WORD, -1, Variant::Defaults, 2},
    {Model::Modbus, u"30001.3", D, -1, Variant::Defaults, 0, u"300001.3", DATATYPE_BOOLEAN, kRo, 3, 0},
    {Model::Modbus, u"H40001.F", D, -1, Variant::Defaults, 0, u"H400001.F", DATATYPE_BOOLEAN, kRw, 4, 0},
    // Strings.
    {Model::Modbus, u"400001.10h", D, -1, Variant::Defaults, 0, u"400001.10H", DATATYPE_STRING, kRw, 4, 0},
    {Model::Modbus, u"400001.10L", DATATYPE_WORD, -1, Variant::Defaults, 2},
    {Model::Modbus, u"400001.11H", D, -1, Variant::Defaults, 5},
    {Model::Modbus, u"400001.242H", D, -1, Variant::Defaults, 5},
    {Model::Modbus, u"465536.4H", D, -1, Variant::Defaults, 5},
    {Model::Modbus, u"300001.4H", D, -1, Variant::Defaults, 5},
    // Coil groups.
    {Model::Modbus, u"000001#16", DATATYPE_WORD, -1, Variant::Defaults, 0, u"000001#16", DATATYPE_WORD, kRw, 0, 0},
    {Model::Modbus, u"100017#4", D, -1, Variant::Defaults, 0, u"100017#4", DATATYPE_WORD, kRo, 1, 16},
    {Model::Modbus, u"000001#17", D, -1, Variant::Defaults, 5},
    {Model::Modbus, u"000001#0", D, -1, Variant::Defaults, 5},
    {Model::Modbus, u"065522#2", D, -1, Variant::Defaults, 5},
    {Model::Modbus, u"400001#2", D, -1, Variant::Defaults, 1},
    {Model::Modbus, u"000001#2", DATATYPE_SHORT, -1, Variant::Defaults, 2},
    {Model::Elliott, u"000001#16", DATATYPE_WORD, -1, Variant::Defaults, 6},
    // Write-only tags.
    {Model::Modbus, u"W400001", D, -1, Variant::Defaults, 0, u"W400001", DATATYPE_WORD, kRw, 4, 0},
    {Model::Modbus, u"W300001", D, -1, Variant::Defaults, 1},
    {Model::Elliott, u"W400001", D, -1, Variant::Defaults, 1},
    // Elliott.
    {Model::Elliott, u"405001", D, -1, Variant::Defaults, 0, u"405001", DATATYPE_LONG, kRw, 5, 5000},
    {Model::Elliott, u"407001", D, -1, Variant::Defaults, 0, u"407001", DATATYPE_FLOAT, kRw, 5, 7000},
    {Model::Elliott, u"405001", DATATYPE_WORD, -1, Variant::Defaults, 2},
    {Model::Elliott, u"405001 [2]", DATATYPE_LONG, -1, Variant::Defaults, 8},
    {Model::Elliott, u"400001", DATATYPE_DOUBLE, -1, Variant::Defaults, 2},
    {Model::Elliott, u"400001", D, -1, Variant::Defaults, 0, u"400001", DATATYPE_WORD, kRw, 4, 0},
    // Magnetek.
    {Model::Magnetek, u"100001", D, -1, Variant::Defaults, 1},
    {Model::Magnetek, u"300001", D, -1, Variant::Defaults, 1},
    {Model::Magnetek, u"H4FF00", D, -1, Variant::Defaults, 0, u"H40FF00", DATATYPE_WORD, kRw, 4, 0xFEFF},
    // Omni.
    {Model::Omni, u"1001", D, -1, Variant::Defaults, 0, u"1001 ", DATATYPE_BOOLEAN, kRw, 0, 1001},
    {Model::Omni, u"3001", D, -1, Variant::Defaults, 0, u"3001 ", DATATYPE_SHORT, kRw, 6, 3001},
    {Model::Omni, u"4001", D, -1, Variant::Defaults, 0, u"4001 ", DATATYPE_STRING, kRw, 7, 4001},
    {Model::Omni, u"5001", D, -1, Variant::Defaults, 0, u"5001 ", DATATYPE_LONG, kRw, 8, 5001},
    {Model::Omni, u"7001", D, -1, Variant::Defaults, 0, u"7001 ", DATATYPE_FLOAT, kRw, 9, 7001},
    {Model::Omni, u"14001", D, -1, Variant::Defaults, 0, u"14001", DATATYPE_STRING, kRw, 11, 14001},
    {Model::Omni, u"17001", DATATYPE_DWORD, -1, Variant::Defaults, 0, u"17001", DATATYPE_DWORD, kRw, 13, 17001},
    {Model::Omni, u"4000", D, -1, Variant::Defaults, 5},
    {Model::Omni, u"4000", DATATYPE_STRING, -1, Variant::Defaults, 2},
    {Model::Omni, u"999", D, -1, Variant::Defaults, 1},
    {Model::Omni, u"9000", D, -1, Variant::Defaults, 1},
    {Model::Omni, u"3001.1", D, -1, Variant::Defaults, 5},
    {Model::Omni, u"3001 [2]", D, -1, Variant::Defaults, 8},
    {Model::Omni, u"CP2_10", D, -1, Variant::Defaults, 0, u"CP2_10", DATATYPE_SHORT, kRo, 19, 201},
    {Model::Omni, u"cp1_0.3", D, -1, Variant::Defaults, 0, u"CP1_0.3", DATATYPE_BOOLEAN, kRo, 19, 1},
    {Model::Omni, u"RA12_125", DATATYPE_FLOAT, -1, Variant::Defaults, 0, u"RA12_125", DATATYPE_FLOAT, kRo, 22, 712},
    {Model::Omni, u"CP4_0", D, -1, Variant::Defaults, 5},
    {Model::Omni, u"CP1_126", D, -1, Variant::Defaults, 5},
    {Model::Omni, u"CP1", D, -1, Variant::Defaults, 1},
    {Model::Omni, u"TR9101 T", D, -1, Variant::Defaults, 0, u"TR9101 T", DATATYPE_STRING, kRw, 20, 9101},
    {Model::Omni, u"TR9403", D, -1, Variant::Defaults, 5},
    {Model::Omni, u"TA", D, -1, Variant::Defaults, 0, u"TA", DATATYPE_STRING, kRo, 21, 9402},
    {Model::Omni, u"TA T", D, -1, Variant::Defaults, 0, u"TA T", DATATYPE_STRING, kRo, 21, 9402},
    {Model::Omni, u"TA 5", D, -1, Variant::Defaults, 1},
    {Model::Omni, u"TRIG_TR9001", D, -1, Variant::Defaults, 0, u"TRIG_TR9001", DATATYPE_BOOLEAN, kRw, 23, 9001},
    {Model::Omni, u"PATH_TA", D, -1, Variant::Defaults, 0, u"PATH_TA", DATATYPE_STRING, kRw, 26, 9402},
    {Model::Omni, u"TRIG_TA T", D, -1, Variant::Defaults, 1},
    {Model::Omni, u"XY1", D, -1, Variant::Defaults, 1},
    // Daniel S500.
    {Model::DanielS500, u"4096", D, kRw, Variant::Defaults, 0, u"4096 ", DATATYPE_DOUBLE, kRo, 14, 4096},
    {Model::DanielS500, u"4352", D, -1, Variant::Defaults, 0, u"4352 ", DATATYPE_FLOAT, kRw, 15, 4352},
    {Model::DanielS500, u"4784", D, -1, Variant::Defaults, 0, u"4784 ", DATATYPE_FLOAT, kRw, 18, 4784},
    {Model::DanielS500, u"5700", D, -1, Variant::Defaults, 5},
    {Model::DanielS500, u"6144", D, -1, Variant::Defaults, 0, u"6144 ", DATATYPE_BOOLEAN, kRo, 0, 6144},
    {Model::DanielS500, u"6000", D, -1, Variant::Defaults, 0, u"6000 ", DATATYPE_BOOLEAN, kRw, 0, 6000},
    {Model::DanielS500, u"8192", D, -1, Variant::Defaults, 5},
    // Dynamic Fluid Meter.
    {Model::DynamicFluidMeter, u"07001", D, -1, Variant::Defaults, 1},
    {Model::DynamicFluidMeter, u"47500", D, -1, Variant::Defaults, 0, u"407500", DATATYPE_FLOAT, kRw, 27, 7500},
    {Model::DynamicFluidMeter, u"47500", DATATYPE_LONG, -1, Variant::Defaults, 2},
    {Model::DynamicFluidMeter, u"46999", DATATYPE_LONG, -1, Variant::Defaults, 0, u"406999", DATATYPE_LONG, kRw, 4,
     6999},
    {Model::DynamicFluidMeter, u"47000", DATATYPE_LONG, -1, Variant::Defaults, 5},
    {Model::DynamicFluidMeter, u"46999.4H", D, -1, Variant::Defaults, 0, u"406999.4H", DATATYPE_STRING, kRw, 4, 6999},
    {Model::DynamicFluidMeter, u"46999.6H", D, -1, Variant::Defaults, 5},
    {Model::DynamicFluidMeter, u"47001.2H", D, -1, Variant::Defaults, 5},
    {Model::DynamicFluidMeter, u"47500.1", D, -1, Variant::Defaults, 5},
    {Model::DynamicFluidMeter, u"408000 [2]", D, -1, Variant::Defaults, 8},
};

TEST(ModbusRtuAddressesTest, EveryModelsTable) {
  for (const Case& c : kCases) {
    const AddressCheck result = CheckAddress(c.model, SettingsFor(c.model, c.variant), c.text, c.type, c.access);
    const std::string label = Narrow(ModelName(c.model)) + " " + Narrow(c.text);
    // Fatal, so the first wrong code ends the whole table; the members below can be compared only
    // once the code is as expected. Refused rows then skip them, as they hold nothing but
    // defaults.
    ASSERT_EQ(result.code, c.code) << label;
    if (c.code != 0) continue;
    // Compared by content, to the last character: `h4001a` becomes `H40001A`, `400001[5]` gains a
    // space before the bracket, and four-digit Omni and Daniel addresses end in a space, as in
    // `3001 `.
    EXPECT_EQ(std::u16string(NormalForm(result.address)), std::u16string(c.normal)) << label;
    EXPECT_EQ(result.address.dataType, c.chosenType) << label;
    EXPECT_EQ(result.address.access, c.chosenAccess) << label;
    EXPECT_EQ(result.address.area, c.area) << label;
    EXPECT_EQ(result.address.start, c.start) << label;
  }
}

TEST(ModbusRtuAddressesTest, WriteFunctionsFollowTheDeviceSettings) {
  // `function` is the expected Modbus function code: 5 and 15 write one or several coils, 6 and 16
  // one or several registers, 22 changes register bits through a mask.
  struct WriteCase {
    Model model;
    const char16_t* text;
    int type;
    Variant variant;
    int function;
  };
  // A single coil goes out with 5 and falls back to 15 when 5 is off; an array or group of coils
  // takes 15 anyway. A word uses 6, but a FLOAT fills two registers and takes 16 with function 6
  // still on. A register bit follows the word's rule unless mask writes turn it into 22. Magnetek
  // and Elliott give 16 for a single word even with default settings.
  const WriteCase cases[] = {
      {Model::Modbus, u"000001", D, Variant::Defaults, 5},
      {Model::Modbus, u"000001", D, Variant::NoFunction05, 15},
      {Model::Modbus, u"000001 [4]", D, Variant::Defaults, 15},
      {Model::Modbus, u"000001#4", D, Variant::Defaults, 15},
      {Model::Modbus, u"400001", DATATYPE_WORD, Variant::Defaults, 6},
      {Model::Modbus, u"400001", DATATYPE_BCD, Variant::NoFunction06, 16},
      {Model::Modbus, u"400001", DATATYPE_FLOAT, Variant::Defaults, 16},
      {Model::Modbus, u"400001 [2]", DATATYPE_WORD, Variant::Defaults, 16},
      {Model::Modbus, u"400001.1", D, Variant::Defaults, 6},
      {Model::Modbus, u"400001.1", D, Variant::NoFunction06, 16},
      {Model::Modbus, u"400001.1", D, Variant::MaskWrites, 22},
      {Model::Magnetek, u"400001", DATATYPE_WORD, Variant::Defaults, 16},
      {Model::Magnetek, u"400001.1", D, Variant::Defaults, 16},
      {Model::Elliott, u"400001", DATATYPE_WORD, Variant::Defaults, 16},
      {Model::Omni, u"TR9001", D, Variant::Defaults, 66},
  };
  for (const WriteCase& c : cases) {
    const AddressCheck result = CheckAddress(c.model, SettingsFor(c.model, c.variant), c.text, c.type, -1);
    ASSERT_EQ(result.code, 0) << Narrow(c.text);
    EXPECT_EQ(result.address.writeFunction, c.function) << Narrow(ModelName(c.model)) << " " << Narrow(c.text);
  }
}

TEST(ModbusRtuAddressesTest, BitMasks) {
  // Returns just the mask and drops the code, so it suits only addresses that are valid under the
  // variant given.
  const auto mask = [](const char16_t* text, Variant variant) {
    return CheckAddress(Model::Modbus, SettingsFor(Model::Modbus, variant), text, D, -1).address.mask;
  };
  // Bits count from zero at the low end: 1 << 15 = 0x8000.
  EXPECT_EQ(mask(u"40001.15", Variant::Defaults), 0x8000);
  // One-based numbering calls the same top bit 16: 1 << (16 - 1).
  EXPECT_EQ(mask(u"40001.16", Variant::OneBasedBits), 0x8000);
  // Modicon order counts from the high end, so bit 0 is the top bit, 15 - 0 = 15.
  EXPECT_EQ(mask(u"40001.0", Variant::Modicon), 0x8000);
  // 000011 is coil 10 counted from zero, and with eight coils to a byte 10 mod 8 = 2.
  EXPECT_EQ(mask(u"000011", Variant::Defaults), 1 << 2) << "coil 10 is bit 2 of its byte";
  // A group's mask has one bit per coil: (1 << 5) - 1 = 0x1F.
  EXPECT_EQ(mask(u"000001#5", Variant::Defaults), 0x1F);
}

// An empty model stands for one the driver does not serve. The holding register is refused yet the
// coil still passes, so the refusal depends on the address as well as the model.
TEST(ModbusRtuAddressesTest, ModelOutsideTheDriverRefusesHoldingRegisters) {
  // Borrowed from the generic model, whose defaults accept both addresses in the table above, so
  // the refusal can only come from the missing model.
  const ModbusDeviceSettings settings = DefaultSettings(Model::Modbus);
  EXPECT_EQ(CheckAddress(std::nullopt, settings, u"400001", D, -1).code, check::kModelNotServed);
  EXPECT_EQ(CheckAddress(std::nullopt, settings, u"000001", D, -1).code, check::kValid);
}

// The arguments are protocol addresses as found in `start`: 1 and 712 are what CP1_0.3 and
// RA12_125 give in the table above. Daniel's 5700, which that table refuses with code 5, comes
// back as 255.
TEST(ModbusRtuAddressesTest, BlockGroups) {
  EXPECT_EQ(OmniBlockGroup(1), 125);
  EXPECT_EQ(OmniBlockGroup(712), 139);
  EXPECT_EQ(OmniBlockGroup(1001), 1);
  EXPECT_EQ(OmniBlockGroup(3665), 255);
  EXPECT_EQ(OmniBlockGroup(17001), 100);
  EXPECT_EQ(DanielBlockGroup(4096), 1);
  EXPECT_EQ(DanielBlockGroup(8191), 7);
  EXPECT_EQ(DanielBlockGroup(5700), 255);
}

}  // namespace
}  // namespace nx::modbus_rtu
