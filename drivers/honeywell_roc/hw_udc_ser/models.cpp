#include "drivers/honeywell_roc/hw_udc_ser/models.h"

#include "common/contract/model_info.h"
#include "common/values/datatype.h"
#include "drivers/honeywell_roc/hc900_common/model_hints.h"
#include "platform/mfc/cstring.h"
#include "platform/text/compare.h"

namespace nx::udc_ser {
namespace {

constexpr int kHighestHinted = 65535;
constexpr DATATYPE kRegisterHintTypes[] = {DATATYPE_SHORT, DATATYPE_WORD, DATATYPE_LONG, DATATYPE_DWORD,
                                           DATATYPE_BCD,   DATATYPE_LBCD, DATATYPE_FLOAT};

void AddHint(CModelInfo& info, DATATYPE type, bool readWrite, const WCHAR* format, auto... args) {
  CString text;
  text.Format(format, args...);
  info.AddHint(text, type, readWrite);
}

}  // namespace

bool IsOwnModel(const WCHAR* name) { return name == nullptr || nx::text::CompareNoCase(name, kModelName) == 0; }

void FillModelInfo(CModelInfo& info) {
  info.SetName(kModelName);
  info.SetIDType(CModelInfo::IDTYPE_NUMERIC);
  info.SetMinID(kMinDeviceId);
  info.SetMaxID(kMaxDeviceId);
  info.SetDefID(kMinDeviceId);
  info.SetMaxDevices(kMaxDeviceId);
  for (const WCHAR area : {u'4', u'3'})
    nx::hc900::AddRegisterHints(info, area, kRegisterHintTypes, true, kHighestHinted);
  for (const WCHAR area : {u'1', u'0'}) {
    AddHint(info, DATATYPE_BOOLEAN, area == u'0', u"%c%05d-%c%05d %s", area, 1, area, kHighestHinted,
            DataTypeName(DATATYPE_BOOLEAN));
  }
  for (const DATATYPE type : {DATATYPE_WORD, DATATYPE_SHORT, DATATYPE_BCD}) {
    AddHint(info, type, true, u"GR0:128-GR0:255..GR1:128-GR1:255 %s", DataTypeName(type));
  }
  AddHint(info, DATATYPE_FLOAT, true, u"GR0:0-GR0:127..GR1:0-GR1:127 %s", DataTypeName(DATATYPE_FLOAT));
}

}  // namespace nx::udc_ser
