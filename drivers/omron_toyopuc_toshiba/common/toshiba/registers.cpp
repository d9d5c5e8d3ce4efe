/*
 * Holds the register names and model limits of both Toshiba drivers and the conversions between
 * names, driver types and frame registers. The tables are indexed by Name, so the order of that
 * enum, the texts and every list of maxima have to change together. The two drivers number their
 * register types differently, and TypeOf and NameOfType hide that from callers.
 */
#include "drivers/omron_toyopuc_toshiba/common/toshiba/registers.h"

#include "drivers/kit/text/text_cursor.h"

namespace nx::toshiba {
namespace {

// "D" stands twice, for D and for DBit, so a text alone cannot tell them apart.
constexpr std::u16string_view kTexts[kNameCount] = {u"C",  u"C.", u"T",  u"T.", u"D",  u"D",  u"F", u"W",  u"X",
                                                    u"XW", u"Y",  u"YW", u"R",  u"RW", u"DW", u"S", u"SW", u"I",
                                                    u"IW", u"L",  u"LW", u"O",  u"OW", u"Z",  u"ZW"};

// Maxima in Name order: C C. T T. D D.B F W X XW Y YW R RW DW S SW I IW L LW O OW Z ZW.
constexpr ToshibaModel kEthernetModels[] = {
    {u"T2",
     &kTSeries,
     true,
     {255, 255, 255, 255, 8191, 0,   1023, 1023, 127, 127, 127, 127, 255,
      255, 255, 255, 255, 127,  127, 255,  255,  127, 127, 511, 0},
     1,
     32,
     32},
    {u"T3",
     &kTSeries,
     true,
     {511, 511, 999, 999, 8191, 0,   8191, 2047, 511, 511, 511, 511, 999,
      999, 999, 255, 255, 511,  511, 255,  255,  511, 511, 999, 0},
     1,
     64,
     64},
    {u"S2",
     &kTSeries,
     true,
     {0,    0,    0,   0,   4095, 4095, 0, 0, 3071, 3071, 3071, 3071, 4095,
      4095, 4095, 511, 511, 3071, 3071, 0, 0, 3071, 3071, 0,    0},
     1,
     64,
     64},
    {u"S3",
     &kTSeries,
     true,
     {0,    0,    0,   0,   4095, 4095, 0, 0, 5119, 5119, 5119, 5119, 4095,
      4095, 4095, 511, 511, 5119, 5119, 0, 0, 5119, 5119, 0,    0},
     1,
     64,
     64},
};

// In Name order like the lists above, 0 meaning that the register is absent. X stops at 31 where
// XW goes to 63, so a bit register's limit can be lower than its word register's.
constexpr std::array<std::uint16_t, kNameCount> kExMaxima{95, 0, 127, 0, 1535, 0, 0, 0, 31, 63, 31, 63, 63,
                                                          63, 0, 0,   0, 0,    0, 0, 0, 0,  0,  31, 31};

// The first entry also serves devices whose model is not found. "T3, T3H" is a single name, comma
// included, and ModelIndexOf matches it as a whole.
constexpr ToshibaModel kSerialModels[] = {
    {u"EX100", &kEx100, false, kExMaxima, 0, 15, 16},
    {u"EX200", &kEx200, false, kExMaxima, 0, 9, 10},
    {u"EX500", &kEx500, false, kExMaxima, 0, 9, 10},
    {u"T1",
     &kTSeries,
     true,
     {255, 255, 63, 63, 4095, 0, 0, 0, 31, 63, 31, 63, 255, 255, 0, 63, 63, 0, 0, 0, 0, 0, 0, 0, 0},
     1,
     32,
     32},
    {u"T2",
     &kTSeries,
     true,
     {255, 255, 255, 255, 4095, 0, 1023, 1023, 63, 63, 63, 63, 127, 127, 0, 255, 255, 63, 63, 255, 255, 63, 63, 511, 0},
     1,
     32,
     32},
    {u"T3, T3H",
     &kTSeries,
     true,
     {511, 511, 999, 999, 8191, 0,   8191, 2047, 511, 511, 511, 511, 999,
      999, 0,   255, 255, 511,  511, 255,  255,  511, 511, 999, 0},
     1,
     64,
     64},
};

bool SerialHas(Name name) { return name != Name::DBit && name != Name::DW; }

}  // namespace

std::u16string_view TextOf(Name name) { return kTexts[static_cast<std::size_t>(name)]; }

// Ethernet types are the Name index itself. The serial driver has no DBit and no DW, so later
// names move down to close the gaps: F goes from 6 to 5, and S, after both, from 15 to 13.
std::optional<std::uint8_t> TypeOf(ToshibaDriver driver, Name name) {
  const auto index = static_cast<std::uint8_t>(name);
  if (driver == ToshibaDriver::Ethernet) return index;
  if (!SerialHas(name)) return std::nullopt;
  std::uint8_t type = index;
  if (name > Name::DBit) --type;
  if (name > Name::DW) --type;
  return type;
}

// Searches through TypeOf, so the two directions cannot disagree. A name the driver lacks gives an
// empty optional, which equals no type: 5 is DBit on Ethernet and F on serial.
std::optional<Name> NameOfType(ToshibaDriver driver, std::uint8_t type) {
  for (std::size_t i = 0; i < kNameCount; ++i) {
    const auto name = static_cast<Name>(i);
    if (TypeOf(driver, name) == type) return name;
  }
  return std::nullopt;
}

// Inputs and outputs typed as I, IW, O and OW are addressed as X, XW, Y and YW.
Name Remapped(Name name) {
  switch (name) {
    case Name::I:
      return Name::X;
    case Name::IW:
      return Name::XW;
    case Name::O:
      return Name::Y;
    case Name::OW:
      return Name::YW;
    default:
      return name;
  }
}

Register FrameRegisterOf(Name name) {
  switch (Remapped(name)) {
    case Name::C:
    case Name::CContact:
      return Register::C;
    case Name::T:
    case Name::TContact:
      return Register::T;
    case Name::D:
    case Name::DBit:
      return Register::D;
    case Name::F:
      return Register::F;
    case Name::W:
      return Register::W;
    case Name::X:
      return Register::X;
    case Name::XW:
      return Register::XW;
    case Name::Y:
      return Register::Y;
    case Name::YW:
      return Register::YW;
    case Name::R:
      return Register::R;
    case Name::RW:
    case Name::DW:
      return Register::RW;
    case Name::S:
      return Register::S;
    case Name::SW:
      return Register::SW;
    case Name::L:
      return Register::L;
    case Name::LW:
      return Register::LW;
    case Name::Z:
      return Register::Z;
    default:
      return Register::ZW;
  }
}

bool IsBitName(Name name) {
  switch (name) {
    case Name::X:
    case Name::Y:
    case Name::R:
    case Name::S:
    case Name::I:
    case Name::L:
    case Name::O:
    case Name::Z:
      return true;
    default:
      return false;
  }
}

bool IsContact(Name name) { return name == Name::CContact || name == Name::TContact; }

bool IsCounterOrTimer(Name name) { return name == Name::C || name == Name::T || IsContact(name); }

std::span<const ToshibaModel> ModelsOf(ToshibaDriver driver) {
  if (driver == ToshibaDriver::Ethernet) return kEthernetModels;
  return kSerialModels;
}

// Ignores the case of ASCII letters. The index counts within this driver's own list: "T2" is 0 on
// Ethernet and 4 on serial, so it must not be used with the other driver.
std::optional<std::size_t> ModelIndexOf(ToshibaDriver driver, std::u16string_view name) {
  const std::u16string wanted = kit::UpperAscii(name);
  const auto models = ModelsOf(driver);
  for (std::size_t i = 0; i < models.size(); ++i) {
    if (kit::UpperAscii(models[i].name) == wanted) return i;
  }
  return std::nullopt;
}

}  // namespace nx::toshiba
