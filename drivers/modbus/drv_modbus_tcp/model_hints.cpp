#include "drivers/modbus/drv_modbus_tcp/model_hints.h"

#include "drivers/modbus/common/model_hints.h"

namespace nx::modbus_tcp {
namespace {

using namespace modbus_hints;

struct RangeHint {
  int first;
  int last;
  DATATYPE type;
};

void AddRegisterAreaHints(HintWriter& hints, WCHAR area, bool strings, bool doubles) {
  AddRegisterBitHints(hints, area);
  for (const DATATYPE type : kRegisterTypes) AddRegisterHints(hints, area, type);
  if (strings) {
    const WCHAR* name = DataTypeName(DATATYPE_STRING);
    for (const WCHAR* format :
         {u"%c%05d.2H-%c%05d.2H...%c%05d.240H-%c%05d.240H %s", u"%c%05d.2L-%c%05d.2L...%c%05d.240L-%c%05d.240L %s"}) {
      hints.Add(DATATYPE_STRING, false, format, area, 1, area, kLastAddress, area, 1, area, kLastAddress, name);
    }
  }
  if (doubles) AddRegisterHints(hints, area, DATATYPE_DOUBLE);
}

void AddInstrometHints(HintWriter& hints) {
  constexpr WCHAR area = u'4';
  for (const RangeHint& range :
       {RangeHint{0, 199, DATATYPE_WORD}, RangeHint{0, 199, DATATYPE_SHORT}, RangeHint{200, 399, DATATYPE_DWORD},
        RangeHint{200, 399, DATATYPE_LONG}, RangeHint{400, 599, DATATYPE_FLOAT}}) {
    hints.Add(range.type, false, u"%c%05d-%c%05d %s", area, range.first, area, range.last, DataTypeName(range.type));
  }
}

void AddRoxarHints(HintWriter& hints) {
  for (const RangeHint& range :
       {RangeHint{403000, 403999, DATATYPE_WORD}, RangeHint{403000, 403999, DATATYPE_SHORT},
        RangeHint{407000, 407999, DATATYPE_FLOAT}, RangeHint{409000, 409999, DATATYPE_FLOAT}}) {
    hints.Add(range.type, false, u"%04d-%04d %s", range.first, range.last, DataTypeName(range.type));
  }
}

// Every range holds Float and Double values.
void AddFluentaHints(HintWriter& hints) {
  constexpr int kRanges[][2] = {{0, 9999},      {10000, 10999}, {11000, 11999}, {12000, 12999}, {13000, 13999},
                                {20000, 20999}, {21000, 21999}, {22000, 22999}, {23000, 23999}, {30000, 30999},
                                {31000, 31999}, {32000, 32999}, {33000, 33999}};
  for (const auto& [first, last] : kRanges) {
    for (const DATATYPE type : {DATATYPE_FLOAT, DATATYPE_DOUBLE}) {
      hints.Add(type, false, u"4%05d-4%05d %s", first, last, DataTypeName(type));
    }
  }
}

// The device's port setting as a tag, always read/write.
void AddPortHints(HintWriter& hints) {
  for (const DATATYPE type : {DATATYPE_WORD, DATATYPE_SHORT, DATATYPE_DWORD, DATATYPE_LONG}) {
    hints.Add(type, true, u"%s %s", u"PORT", DataTypeName(type));
  }
}

}  // namespace

void AddModelHints(Model model, CModelInfo& info) {
  HintWriter hints(info);
  switch (model) {
    case Model::Modbus:
      AddCoilHints(hints, u'0', true);
      AddCoilHints(hints, u'1', true);
      AddRegisterAreaHints(hints, u'3', false, true);
      AddRegisterAreaHints(hints, u'4', true, true);
      break;
    case Model::Mailbox:
      // Mailbox images hold neither strings nor doubles.
      AddRegisterAreaHints(hints, u'4', false, false);
      break;
    case Model::Instromet:
      AddInstrometHints(hints);
      break;
    case Model::RoxarRfm:
      AddRoxarHints(hints);
      break;
    case Model::FluentaFgm:
      AddFluentaHints(hints);
      break;
  }
  AddPortHints(hints);
}

}  // namespace nx::modbus_tcp
