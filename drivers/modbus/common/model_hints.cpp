#include "drivers/modbus/common/model_hints.h"

namespace nx::modbus_hints {

int LastAddressFor(DATATYPE type) { return kLastAddress + 1 - static_cast<int>(GetDataTypeSize(type)) / 2; }

void AddCoilHints(HintWriter& hints, WCHAR area, bool groups) {
  const WCHAR* boolean = DataTypeName(DATATYPE_BOOLEAN);
  const bool writable = area == u'0';
  hints.Add(DATATYPE_BOOLEAN, writable, u"%c00001-%c%05d %s", area, area, kLastAddress, boolean);
  hints.Add(DATATYPE_BOOLEAN, writable, u"%c00001-%c%05d [r][c] %s", area, area, kLastAddress, boolean);
  if (groups) {
    hints.Add(DATATYPE_WORD, writable, u"%c%05d#01-%c%05d#01...%c%05d#16-%c%05d#16 %s", area, 1, area, kLastAddress,
              area, 1, area, kLastAddress, DataTypeName(DATATYPE_WORD));
  }
}

void AddRegisterBitHints(HintWriter& hints, WCHAR area) {
  hints.Add(DATATYPE_BOOLEAN, false, u"%c00001.0-%c%05d.0...%c00001.15-%c%05d.15 %s", area, area, kLastAddress, area,
            area, kLastAddress, DataTypeName(DATATYPE_BOOLEAN));
}

void AddRegisterHints(HintWriter& hints, WCHAR area, DATATYPE type) {
  const WCHAR* name = DataTypeName(type);
  const int last = LastAddressFor(type);
  hints.Add(type, false, u"%c00001-%c%05d %s", area, area, last, name);
  hints.Add(type, false, u"%c00001-%c%05d [r][c] %s", area, area, last, name);
}

}  // namespace nx::modbus_hints
