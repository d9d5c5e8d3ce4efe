/*
 * Turns the address tables into hint lines, so that the texts follow the rows of tables.cpp.
 * AddMwHints walks the prefixes in table order; the two channel prefixes fan out over the suffixes
 * in ChannelHints, while the others give one line each.
 */
#include "drivers/yokogawa/yk_mw_eth/hints.h"

#include "common/contract/model_info.h"
#include "common/values/datatype.h"
#include "drivers/yokogawa/common/recorder/address_hints.h"
#include "drivers/yokogawa/yk_mw_eth/addresses.h"
#include "drivers/yokogawa/yk_mw_eth/tables.h"
#include "platform/text/format.h"

namespace nx::yokogawa::yk_mw_eth {
namespace {

using nx::text::Format;
using recorder::AddHintLine;
using recorder::SuffixForm;

const WCHAR* TypeName(int type) { return GetDataTypeName(static_cast<DATATYPE>(type)); }

void ChannelHints(CModelInfo& info, const WCHAR* p, int last, bool measuring) {
  for (std::size_t kind = 0; kind < kTables.suffixes.size(); ++kind) {
    const recorder::SuffixRow& s = kTables.suffixes[kind];
    // The range test needs the module forms, from kDi to kPwm, to stay adjacent in the suffix
    // table.
    if (!measuring && kind >= kDi && kind <= kPwm) continue;
    switch (s.form) {
      case SuffixForm::Limit:
        AddHintLine(info, Format(u"%s.%s", p, s.name), s.defaultType, s.access);
        break;
      case SuffixForm::AlarmLevel:
      case SuffixForm::Setpoint:
        // One line a level: with last 60, level 2 of ASP reads "CH01.ASP2-CH60.ASP2".
        for (int level = 1; level <= kLevels; ++level) {
          AddHintLine(info, Format(u"%s01.%s%01d-%s%02d.%s%01d", p, s.name, level, p, last, s.name, level),
                      s.defaultType, s.access);
        }
        break;
      case SuffixForm::AlarmType:
        for (const recorder::SubSuffixRow& sub : kTables.subSuffixes) {
          // Type and access come from the sub-suffix, not from the AlarmType row, as Num is a
          // number and String a text.
          info.AddHint(
              Format(u"%s001-%s%.03d.%s1-%1d.%s <%s>", p, p, last, s.name, kLevels, sub.name, TypeName(sub.defaultType))
                  .c_str(),
              static_cast<DATATYPE>(sub.defaultType), sub.access != recorder::kReadOnly);
        }
        break;
      case SuffixForm::Value:
      case SuffixForm::AlarmWord:
        // The unnamed suffix must leave no period behind: with last 60 it reads "CH001-CH060", the
        // PV row "CH001.PV-CH060.PV".
        AddHintLine(info,
                    s.name[0] == 0 ? Format(u"%s001-%s%03d", p, p, last)
                                   : Format(u"%s001.%s-%s%03d.%s", p, s.name, p, last, s.name),
                    s.defaultType, s.access);
        break;
    }
  }
}

}  // namespace

void AddMwHints(CModelInfo& info, const recorder::RecorderModel& model) {
  for (std::size_t kind = 0; kind < kTables.prefixes.size(); ++kind) {
    const recorder::PrefixRow& p = kTables.prefixes[kind];
    if (kind == kCh || kind == kCha) {
      ChannelHints(info, p.name, kind == kCh ? model.channels : model.second, kind == kCh);
    } else if (p.form == recorder::PrefixForm::CommData) {
      // Communication data runs to the same last number as the math channels.
      AddHintLine(info, Format(u"%s001-%s%03d", p.name, p.name, model.second), p.defaultType, p.access);
    } else {
      AddHintLine(info, p.name, p.defaultType, p.access);
    }
  }
}

}  // namespace nx::yokogawa::yk_mw_eth
