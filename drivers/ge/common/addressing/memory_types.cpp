/*
 * Holds the constant tables that the address check, the hints and the serial drivers read, with
 * small functions that hand them out. Position carries the meaning: a memory type number picks a
 * row of the type table and a column of a model's limits, and a model index picks a row of one
 * particular model list. A reordered row therefore compiles but changes what existing numbers
 * refer to. The functions return references and spans into static storage, so results stay valid
 * for the whole run and there is nothing to free.
 */
#include "drivers/ge/common/addressing/memory_types.h"

#include "drivers/kit/text/text_cursor.h"

namespace nx::ge {
namespace {

using C = GeMemoryClass;

// Rows must stand in the order of the GeMemory numbers, since the lookup is a plain index. Rows
// 12, 15, 16 and 18 are the string forms and repeat the letters and selectors of R, P, L and W, so
// letters alone do not identify a row. Discrete types have separate selectors for word or byte
// access and for bit access, such as 0x10 and 0x46 for I; word types carry the same value twice.
// S, SA, SB and SC are the read-only ones.
constexpr GeMemoryType kMemoryTypes[kGeMemoryTypeCount] = {
    {u"I", C::Discrete, 0x10, 0x46, false}, {u"Q", C::Discrete, 0x12, 0x48, false},
    {u"G", C::Discrete, 0x38, 0x56, false}, {u"M", C::Discrete, 0x16, 0x4C, false},
    {u"T", C::Discrete, 0x14, 0x4A, false}, {u"S", C::Discrete, 0x1E, 0x54, true},
    {u"SA", C::Discrete, 0x18, 0x4E, true}, {u"SB", C::Discrete, 0x1A, 0x50, true},
    {u"SC", C::Discrete, 0x1C, 0x52, true}, {u"R", C::Word, 0x08, 0x08, false},
    {u"AI", C::Word, 0x0A, 0x0A, false},    {u"AQ", C::Word, 0x0C, 0x0C, false},
    {u"R", C::Word, 0x08, 0x08, false},     {u"P", C::Word, 0x04, 0x04, false},
    {u"L", C::Word, 0x00, 0x00, false},     {u"P", C::Word, 0x04, 0x04, false},
    {u"L", C::Word, 0x00, 0x00, false},     {u"W", C::Word, 0xC4, 0xC4, false},
    {u"W", C::Word, 0xC4, 0xC4, false},     {u"", C::System, 0, 0, false},
};

// Short name that keeps the limit columns readable. It differs from a limit of 0, which the
// Ethernet rows give the system variables, and from 65534, the highest real limit in the tables.
constexpr std::uint16_t X = kGeNotAvailable;

// The columns by memory type number: I Q G M T S SA SB SC R AI AQ, R string, P, L, P string,
// L string, W, W string, system variables.
constexpr GeModel kEthernetModels[] = {
    {u"9030 - 311", {512, 512, 1280, 1024, 256, 32, 32, 32, 32, 512, 64, 32, 512, X, X, X, X, X, X, 0}},
    {u"9030 - 313", {512, 512, 1280, 1024, 256, 32, 32, 32, 32, 1024, 64, 32, 1024, X, X, X, X, X, X, 0}},
    {u"9030 - 331", {512, 512, 1280, 1024, 256, 32, 32, 32, 32, 2048, 128, 64, 2048, X, X, X, X, X, X, 0}},
    {u"9030 - 341", {512, 512, 1280, 1024, 256, 32, 32, 32, 32, 9999, 1024, 256, 9999, X, X, X, X, X, X, 0}},
    {u"9030 - 350", {2048, 2048, 1280, 4096, 256, 32, 32, 32, 32, 9999, 2048, 512, 9999, X, X, X, X, X, X, 0}},
    {u"9030 - 360", {2048, 2048, 1280, 4096, 256, 32, 32, 32, 32, 32768, 2048, 512, 32767, X, X, X, X, X, X, 0}},
    {u"9070 - 731",
     {512, 512, 1280, 2048, 256, 128, 128, 128, 128, 16384, 8192, 8192, 16384, 16384, 16384, 16384, 16384, X, X, 0}},
    {u"9070 - 732",
     {512, 512, 1280, 2048, 256, 128, 128, 128, 128, 16384, 8192, 8192, 16384, 16384, 16384, 16384, 16384, X, X, 0}},
    {u"9070 - 771",
     {2048, 2048, 7680, 4096, 256, 128, 128, 128, 128, 16384, 8192, 8192, 16384, 16384, 16384, 16384, 16384, X, X, 0}},
    {u"9070 - 772",
     {2048, 2048, 7680, 4096, 256, 128, 128, 128, 128, 16384, 8192, 8192, 16384, 16384, 16384, 16384, 16384, X, X, 0}},
    {u"9070 - 781", {12288, 12288, 7680,  12288, 256,   128,   128,   128, 128, 16384,
                     8192,  8192,  16384, 16384, 16384, 16384, 16384, X,   X,   0}},
    {u"9070 - 782", {12288, 12288, 7680,  12288, 256,   128,   128,   128, 128, 16384,
                     8192,  8192,  16384, 16384, 16384, 16384, 16384, X,   X,   0}},
    {u"GE OPEN", {32768, 32768, 32768, 32768, 32768, 32768, 32768, 32768, 32768, 32768,
                  32768, 32768, 32768, 32768, 32768, 32768, 32768, 65534, 65534, 0}},
    {u"Horner OCS",
     {32768, 32768, 32768, 32768, 32768, 32768, 32768, 32768, 32768, 32768, 32768, 32768, 32768, X, X, X, X, X, X, 0}},
    {u"PACSystems", {32768, 32768, 7680,  32768, 1024, 128,  128,  128,   128,   32640,
                     32640, 32640, 32640, 8192,  8192, 8192, 8192, 65534, 65534, 0}},
    {u"VersaMax", {2048, 2048, 1280, 1024, 256, 32, 32, 32, 32, 2048, 128, 128, 2048, X, X, X, X, X, X, 0}},
};

// The serial models: the thirteen columns I to R string, then none of the others.
constexpr GeModel kSerialModels[] = {
    {u"GE Micro", {512, 512, 1280, 1024, 256, 32, 32, 32, 32, 9999, 1024, 256, 9999, X, X, X, X, X, X, X}},
    {u"9030 - 311", {512, 512, 1280, 1024, 256, 32, 32, 32, 32, 512, 64, 32, 512, X, X, X, X, X, X, X}},
    {u"9030 - 313", {512, 512, 1280, 1024, 256, 32, 32, 32, 32, 1024, 64, 32, 1024, X, X, X, X, X, X, X}},
    {u"9030 - 331", {512, 512, 1280, 1024, 256, 32, 32, 32, 32, 2048, 128, 64, 2048, X, X, X, X, X, X, X}},
    {u"9030 - 341", {512, 512, 1280, 1024, 256, 32, 32, 32, 32, 9999, 1024, 256, 9999, X, X, X, X, X, X, X}},
    {u"9030 - 350", {2048, 2048, 1280, 4096, 256, 32, 32, 32, 32, 9999, 2048, 512, 9999, X, X, X, X, X, X, X}},
    {u"9030 - 360", {2048, 2048, 1280, 4096, 256, 32, 32, 32, 32, 32768, 2048, 512, 32768, X, X, X, X, X, X, X}},
    {u"9070 - 731", {512, 512, 1280, 2048, 256, 128, 128, 128, 128, 16384, 8192, 8192, 16384, X, X, X, X, X, X, X}},
    {u"9070 - 732", {512, 512, 1280, 2048, 256, 128, 128, 128, 128, 16384, 8192, 8192, 16384, X, X, X, X, X, X, X}},
    {u"9070 - 771", {2048, 2048, 7680, 4096, 256, 128, 128, 128, 128, 16384, 8192, 8192, 16384, X, X, X, X, X, X, X}},
    {u"9070 - 772", {2048, 2048, 7680, 4096, 256, 128, 128, 128, 128, 16384, 8192, 8192, 16384, X, X, X, X, X, X, X}},
    {u"9070 - 781",
     {12288, 12288, 7680, 12288, 256, 128, 128, 128, 128, 16384, 8192, 8192, 16384, X, X, X, X, X, X, X}},
    {u"9070 - 782",
     {12288, 12288, 7680, 12288, 256, 128, 128, 128, 128, 16384, 8192, 8192, 16384, X, X, X, X, X, X, X}},
    {u"GE OPEN",
     {32768, 32768, 32768, 32768, 32768, 32768, 32768, 32768, 32768, 32768, 32768, 32768, 32768, X, X, X, X, X, X, X}},
};

// Each row says which service's reply holds the variable, at which byte, and how long that reply
// is: 42 bytes for service 0x01, 7 for 0x25. Several rows share one place and differ by mask: a
// status word of 0x0102 at offset 4 has the bits of both _CONSWEEP (0x0002) and _RUN (0x0100).
// _TIME and _SECOND both start at offset 0 of the clock reply and differ in data type. An offset
// must stay below its reply length, as _DOW does with 6 of 7.
constexpr GeSystemVariable kSystemVariables[] = {
    {u"_PROGNUM", 0x01, 0, 42, DATATYPE_CHAR, 0xFF, 0},
    {u"_PRIVLEVEL", 0x01, 1, 42, DATATYPE_BYTE, 0xFF, 0},
    {u"_SWEEPTIME", 0x01, 2, 42, DATATYPE_WORD, 0xFFFF, 0},
    {u"_OVERSWEEP", 0x01, 4, 42, DATATYPE_BOOLEAN, 0x0001, 0},
    {u"_CONSWEEP", 0x01, 4, 42, DATATYPE_BOOLEAN, 0x0002, 0},
    {u"_NEWFT", 0x01, 4, 42, DATATYPE_BOOLEAN, 0x0004, 0},
    {u"_NEWIOFT", 0x01, 4, 42, DATATYPE_BOOLEAN, 0x0008, 0},
    {u"_FTSTATUS", 0x01, 4, 42, DATATYPE_BOOLEAN, 0x0010, 0},
    {u"_IOSTATUS", 0x01, 4, 42, DATATYPE_BOOLEAN, 0x0020, 0},
    {u"_PROGATTACH", 0x01, 4, 42, DATATYPE_BOOLEAN, 0x0040, 0},
    {u"_ENSWITCH", 0x01, 4, 42, DATATYPE_BOOLEAN, 0x0080, 0},
    {u"_RUN", 0x01, 4, 42, DATATYPE_BOOLEAN, 0x0100, 0},
    {u"_OEMPROT", 0x01, 4, 42, DATATYPE_BOOLEAN, 0x0200, 0},
    {u"_SPRGCHG", 0x01, 4, 42, DATATYPE_BOOLEAN, 0x0400, 0},
    {u"_STATE", 0x01, 4, 42, DATATYPE_BYTE, 0x1E00, 12},
    {u"_SNPID", 0x01, 6, 42, DATATYPE_STRING, 0xFF, 0},
    {u"_SNUM_PROGS", 0x01, 14, 42, DATATYPE_BYTE, 0xFF, 0},
    {u"_SPROG_FLAGS", 0x01, 15, 42, DATATYPE_BYTE, 0xFF, 0},
    {u"_PROGNAME", 0x01, 24, 42, DATATYPE_STRING, 0xFF, 0},
    {u"_TIME", 0x25, 0, 7, DATATYPE_STRING, 0xFF, 0},
    {u"_SECOND", 0x25, 0, 7, DATATYPE_BYTE, 0xFF, 0},
    {u"_MINUTE", 0x25, 1, 7, DATATYPE_BYTE, 0xFF, 0},
    {u"_HOUR", 0x25, 2, 7, DATATYPE_BYTE, 0xFF, 0},
    {u"_DAY", 0x25, 3, 7, DATATYPE_BYTE, 0xFF, 0},
    {u"_MONTH", 0x25, 4, 7, DATATYPE_BYTE, 0xFF, 0},
    {u"_YEAR", 0x25, 5, 7, DATATYPE_BYTE, 0xFF, 0},
    {u"_DOW", 0x25, 6, 7, DATATYPE_BYTE, 0xFF, 0},
};

}  // namespace

// The number is not range checked and must be 0 to 19. A fresh _tagGEADDRESS holds -1, so look up
// its type only after a parse has set it.
const GeMemoryType& GeMemoryTypeOf(int memoryType) { return kMemoryTypes[memoryType]; }

// The string numbers are not contiguous, so each is compared by name; a new string form has to be
// added here too, or the hints would list its range a second time under the base letter.
bool IsGeStringForm(int memoryType) {
  return memoryType == kGeRString || memoryType == kGePString || memoryType == kGeLString || memoryType == kGeWString;
}

// The order must agree with kGeModelHornerOcs (13) and kGeModelPacSystems (14).
std::span<const GeModel> GeEthernetModels() { return kEthernetModels; }

// The list begins with a model the Ethernet list lacks, so indexes are not interchangeable: "9030
// - 311" is 0 there and 1 here. Index 7, kGeSerialFirstPrivilegedModel, is "9070 - 731", so a row
// inserted before it moves that boundary.
std::span<const GeModel> GeSerialModels() { return kSerialModels; }

// Compares whole names, spaces included: "pacsystems" finds PACSystems, but "9030-311" does not
// match "9030 - 311" and gives -1. Use the result only with the list that was searched.
int GeModelIndex(std::span<const GeModel> models, std::u16string_view name) {
  const std::u16string wanted = kit::UpperAscii(name);
  for (std::size_t i = 0; i < models.size(); ++i) {
    if (kit::UpperAscii(models[i].name) == wanted) return static_cast<int>(i);
  }
  return -1;
}

std::span<const GeSystemVariable> GeSystemVariables() { return kSystemVariables; }

}  // namespace nx::ge
