#include "drivers/twincat_optilogic/optidrv/address_rows.h"

#include <array>

namespace nx::optilogic {
namespace {

constexpr DATATYPE kBool = DATATYPE_BOOLEAN;
constexpr DATATYPE kByte = DATATYPE_BYTE;
constexpr DATATYPE kWord = DATATYPE_WORD;
constexpr DATATYPE kDWord = DATATYPE_DWORD;
constexpr bool R = false;
constexpr bool W = true;

constexpr AddressRow Row(char16_t letter, std::u16string_view item, int low, int high, std::u16string_view sub,
                         DATATYPE type, bool writable, int style, std::u16string_view description,
                         std::u16string_view range = {}) {
  return {.classLetter = letter,
          .item = item,
          .low = low,
          .high = high,
          .subItem = sub,
          .type = type,
          .writable = writable,
          .array = RowArray::None,
          .packed = false,
          .decimals = false,
          .style = style,
          .description = description,
          .rangeDescription = range};
}
constexpr AddressRow Packed(AddressRow row) {
  row.packed = true;
  return row;
}
constexpr AddressRow Array(AddressRow row, RowArray array) {
  row.array = array;
  return row;
}
constexpr AddressRow Decimals(AddressRow row) {
  row.decimals = true;
  return row;
}

// A serial port's ten rows: the base's port 0 (styles 0 and 1) or the serial module's 1-2
// (styles 5 and 6).
#define NX_OPTI_SERIAL_ROWS(letter, low, high, wide, plain)                                                       \
  Array(Row(letter, u"SI", low, high, u"DATA", kByte, R, wide, u"Bytes received on Serial Port %d"),              \
        RowArray::SerialBytes),                                                                                   \
      Row(letter, u"SI", low, high, u"NUMBYTES", kByte, R, plain, u"Number of bytes received on Serial Port %d"), \
      Row(letter, u"SI", low, high, u"PARITYERR", kBool, R, plain, u"Parity error flag for Serial Port %d"),      \
      Array(Row(letter, u"SO", low, high, u"DATA", kByte, W, wide, u"Bytes to transmit on Serial Port %d"),       \
            RowArray::SerialBytes),                                                                               \
      Row(letter, u"SO", low, high, u"BYTESSENT", kByte, R, plain,                                                \
          u"Number of bytes last transmitted on Serial Port %d"),                                                 \
      Row(letter, u"SCFG", low, high, u"BAUD", kByte, W, plain, u"Baud rate for Serial Port %d"),                 \
      Row(letter, u"SCFG", low, high, u"DATABITS", kByte, W, plain, u"Number of data bits for Serial Port %d"),   \
      Row(letter, u"SCFG", low, high, u"PARITY", kByte, W, plain, u"Parity for Serial Port %d"),                  \
      Row(letter, u"SCFG", low, high, u"STOPBITS", kByte, W, plain, u"Number of stop bits for Serial Port %d"),   \
      Row(letter, u"SCFG", low, high, u"SET", kBool, W, plain,                                                    \
          u"\"Send configuration to device\" bit for Serial Port %d")

constexpr std::array<AddressRow, rows::kRowCount> kRows{
    Packed(Row(u'S', u"DI", 0, 31, {}, kBool, R, 10, u"Discrete Input Point %d", u"Discrete Input Points %d - %d")),
    Packed(Row(u'S', u"DO", 0, 31, {}, kBool, W, 10, u"Discrete Output Point %d", u"Discrete Output Points %d - %d")),
    Row(u'S', u"FS", -1, -1, u"TYPE", kByte, W, 8, u"Type of action to take upon entering fail safe state"),
    Packed(Row(u'S', u"FS", 0, 31, u"PATTERN", kBool, W, 7, u"Fail safe value for Point %d",
               u"Fail safe pattern for Points %d - %d")),
    Row(u'S', u"FS", -1, -1, u"TIME", kByte, W, 8,
        u"Time delay between losing communication and entering fail safe state"),
    Row(u'S', u"FS", -1, -1, u"SET", kBool, W, 8, u"\"Send fail safe configuration to device\" bit"),
    Row(u'S', u"AI", 1, 16, {}, kWord, R, 9, u"Analog Input Channel %d"),
    Row(u'S', u"C", 1, 2, u"COUNT", kDWord, R, 6, u"Counter %d: Pulse count"),
    Row(u'S', u"C", 1, 2, u"EN", kBool, W, 6, u"Counter %d: Software enable"),
    Row(u'S', u"C", 1, 2, u"RES", kBool, W, 6, u"Counter %d: Software reset"),
    Row(u'S', u"CCFG", 1, 2, u"HEN", kBool, W, 6, u"Counter %d: Hardware enable"),
    Row(u'S', u"CCFG", 1, 2, u"HRES", kBool, W, 6, u"Counter %d: Hardware reset"),
    Row(u'S', u"CCFG", 1, 2, u"DBNC", kByte, W, 6, u"Counter %d: Maximum pulse frequency"),
    Packed(Row(u'S', u"CDI", 0, 7, {}, kBool, R, 10, u"General purpose discrete input Point %d",
               u"General Purpose Discrete Input Points %d - %d")),
    NX_OPTI_SERIAL_ROWS(u'B', 0, 0, 0, 1),
    NX_OPTI_SERIAL_ROWS(u'S', 1, 2, 5, 6),
    Row(u'P', u"BTNLED", 0, 4, u"ON", kBool, W, 1, u"Button LED %d on state"),
    Row(u'P', u"BTNLED", 0, 4, u"FLASH", kBool, W, 1, u"Button LED %d flash state"),
    Row(u'P', u"INDLED", 0, 5, u"ON", kBool, W, 1, u"Indicator LED %d on state"),
    Row(u'P', u"INDLED", 0, 5, u"FLASH", kBool, W, 1, u"Indicator LED %d flash state"),
    Row(u'P', u"LITEBAR", 0, 2, u"ON", kBool, W, 1, u"Light bar %d on state"),
    Row(u'P', u"LITEBAR", 0, 2, u"FLASH", kBool, W, 1, u"Light bar %d flash state"),
    Row(u'P', u"BTNSTATUS", 0, 4, {}, kBool, R, 3, u"Button %d status (pressed/not pressed)"),
    Row(u'P', u"BTNFORCE", 0, 4, u"OR", kBool, W, 1,
        u"Force button %d state to current state  BITWISE OR  specified state"),
    Row(u'P', u"BTNFORCE", 0, 4, u"AND", kBool, W, 1,
        u"Force button %d state to current state  BITWISE AND  specified state"),
    Row(u'P', u"BTNFORCE", 0, 4, u"EQUALS", kBool, W, 1, u"Force button %d state to specified state"),
    Row(u'P', u"LEDSEP", -1, -1, {}, kBool, W, 4, u"Enable/disable control of button LED on and flash states"),
    Row(u'P', u"BTNCFG", 0, 4, {}, kBool, W, 3, u"Set button %d to alternate or momentary action"),
    Row(u'P', u"KDATAREADY", -1, -1, {}, kBool, R, 4, u"Keypad data available flag"),
    Decimals(Row(u'P', u"KDATA", -1, -1, {}, DATATYPE_FLOAT, W, 4, u"Keypad data value")),
    Array(Row(u'P', u"LINE", 0, 3, {}, DATATYPE_STRING, W, 3, u"LCD text line %d"), RowArray::TextLine),
    Row(u'P', u"ARROW", -1, -1, u"MAX", kDWord, W, 2, u"Upper bound for keypad data entered via arrows"),
    Row(u'P', u"ARROW", -1, -1, u"MIN", kDWord, W, 2, u"Lower bound for keypad data entered via arrows"),
    Row(u'S', u"C", 1, 1, u"FREQDATA", kWord, R, 6, u"Most recent 1 sec or 200 msec (FREQPER) pulse count"),
    Row(u'S', u"CCFG", 1, 1, u"FREQPER", kByte, W, 6, u"Counter %d: Period of count snapshot (FREQDATA)"),
    Row(u'S', u"CCFG", 1, 1, u"COUNTTYPE", kByte, W, 6, u"Counter %d: Type of counting configuration being used"),
    Row(u'S', u"CCFG", 1, 1, u"ZPRESETEN", kBool, W, 6, u"Counter %d: Preset counter based on Z input"),
    Row(u'S', u"CCFG", 1, 1, u"LSPRESETEN", kBool, W, 6, u"Counter %d: Preset counter based on LS input"),
    Row(u'S', u"CCFG", 1, 1, u"FORCEPRESET", kBool, W, 6, u"Counter %d: Preset counter based on this tag"),
    Row(u'S', u"CCFG", 1, 1, u"HOLDCOUNT", kBool, W, 6, u"Counter %d: Pause counting"),
    Row(u'S', u"CCFG", 1, 1, u"PRESET", kDWord, W, 6, u"Counter %d: Counter preset value"),
    Row(u'S', u"CSTS", 1, 1, u"A", kBool, R, 6, u"Counter %d: Pulse Input A"),
    Row(u'S', u"CSTS", 1, 1, u"B", kBool, R, 6, u"Counter %d: Pulse Input B"),
    Row(u'S', u"CSTS", 1, 1, u"Z", kBool, R, 6, u"Counter %d: Optional Input"),
    Row(u'S', u"CSTS", 1, 1, u"LS", kBool, R, 6, u"Counter %d: Optional limit switch input"),
    Row(u'S', u"CTRIGDO", 1, 2, {}, kBool, R, 9, u"Counter 1: Output %d state"),
    Row(u'S', u"CTRIGDO", 1, 2, u"MINRANGE", kDWord, W, 6, u"Counter 1: Minimum count range value for output %d"),
    Row(u'S', u"CTRIGDO", 1, 2, u"MAXRANGE", kDWord, W, 6, u"Counter 1: Maximum count range value for ouput %d"),
    Row(u'S', u"CTRIGDO", 1, 2, u"RANGEEN", kBool, W, 6, u"Counter 1: Enable count range for control of output %d"),
    Row(u'S', u"AO", 1, 16, {}, kWord, W, 9, u"Analog Output Channel %d"),
    Row(u'S', u"AO", 1, 16, u"RANGE", kByte, W, 6, u"Analog Output Channel %d voltage range"),
};

#undef NX_OPTI_SERIAL_ROWS

}  // namespace

ItemKind AddressRow::Kind() const {
  switch (classLetter) {
    case u'B':
      return ItemKind::Base;
    case u'P':
      return ItemKind::Panel;
    default:
      return ItemKind::Slot;
  }
}

std::span<const AddressRow> AddressRows() { return kRows; }

const AddressRow& RowAt(int row) { return kRows.at(static_cast<std::size_t>(row)); }

}  // namespace nx::optilogic
