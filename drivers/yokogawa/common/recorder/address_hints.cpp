#include "drivers/yokogawa/common/recorder/address_hints.h"

#include <string>
#include <vector>

#include "common/contract/model_info.h"
#include "common/values/datatype.h"
#include "drivers/yokogawa/common/recorder/device_id.h"
#include "platform/text/format.h"

namespace nx::yokogawa::recorder {
namespace {

constexpr int kLevels = 4;
constexpr int kMaxDevices = 1024;

// One range of channel numbers as the hints show it: from `first`, up to `last` printed with
// `lastDigits` digits at least.
struct HintRange {
  int first = 1;
  int last = 0;
  int lastDigits = 2;
};

std::vector<HintRange> HintRangesOf(const RecorderModel& m) {
  switch (m.layout) {
    case ChannelLayout::Extended:
      return {{1, 60, 2}, {101, m.channels, 3}};
    case ChannelLayout::Large1000:
    case ChannelLayout::Large2000:
      return {{1, m.channels, 2}, {101, m.second + 100, 2}};
    case ChannelLayout::Classic:
      break;
  }
  return {{1, m.channels, 2}, {31, m.second, 2}};
}

const WCHAR* TypeName(int type) { return GetDataTypeName(static_cast<DATATYPE>(type)); }

void Hint(CModelInfo& info, const std::u16string& text, int type, int access) {
  info.AddHint(text.c_str(), static_cast<DATATYPE>(type), access != kReadOnly);
}

std::u16string Last(const HintRange& r) { return r.lastDigits == 3 ? u"%03d" : u"%02d"; }

void ChannelHints(CModelInfo& info, const AddressTables& t, const RecorderModel& m, const PrefixRow& p) {
  const std::vector<HintRange> ranges = HintRangesOf(m);
  for (const SuffixRow& s : t.suffixes) {
    const WCHAR* type = TypeName(s.defaultType);
    switch (s.form) {
      case SuffixForm::Limit:
        Hint(info, nx::text::Format(u"%s.%s %s", p.name, s.name, type), s.defaultType, s.access);
        break;
      case SuffixForm::AlarmType:
        for (const SubSuffixRow& sub : t.subSuffixes) {
          Hint(info,
               nx::text::Format(u"%s01-%s%.02d.%s1-%1d.%s <%s>", p.name, p.name, m.channels, s.name, kLevels, sub.name,
                                TypeName(sub.defaultType)),
               sub.defaultType, sub.access);
        }
        break;
      case SuffixForm::AlarmLevel:
      case SuffixForm::Setpoint: {
        const auto line = [&](const HintRange& r, int level) {
          const std::u16string format = u"%s%02d.%s%01d-%s" + Last(r) + u".%s%01d %s";
          Hint(info,
               nx::text::Format(format.c_str(), p.name, r.first, s.name, level, p.name, r.last, s.name, level, type),
               s.defaultType, s.access);
        };
        if (t.levelHintsByRange) {
          for (const HintRange& r : ranges) {
            for (int level = 1; level <= kLevels; ++level) line(r, level);
          }
        } else {
          for (int level = 1; level <= kLevels; ++level) {
            for (const HintRange& r : ranges) line(r, level);
          }
        }
        break;
      }
      case SuffixForm::Value:
      case SuffixForm::AlarmWord:
        for (const HintRange& r : ranges) {
          const std::u16string format =
              s.name[0] == 0 ? u"%s%02d-%s" + Last(r) + u" %s" : u"%s%02d.%s-%s" + Last(r) + u".%s %s";
          Hint(info,
               s.name[0] == 0 ? nx::text::Format(format.c_str(), p.name, r.first, p.name, r.last, type)
                              : nx::text::Format(format.c_str(), p.name, r.first, s.name, p.name, r.last, s.name, type),
               s.defaultType, s.access);
        }
        break;
    }
  }
}

}  // namespace

void AddPrefixHints(CModelInfo& info, const AddressTables& t, const RecorderModel& m, const PrefixRow& p) {
  const bool large = IsLargeFamily(m);
  if (!p.hinted) return;
  const WCHAR* type = TypeName(p.defaultType);
  switch (p.form) {
    case PrefixForm::Channel:
      ChannelHints(info, t, m, p);
      break;
    case PrefixForm::Range:
      for (const SuffixRow& s : t.suffixes) {
        if (s.form != SuffixForm::Limit) continue;
        Hint(info, nx::text::Format(u"%s.%s %s", p.name, s.name, TypeName(s.defaultType)), s.defaultType, s.access);
      }
      break;
    case PrefixForm::CommData:
      Hint(info,
           nx::text::Format(large ? u"%s01-%s%03d %s" : u"%s01-%s%02d %s", p.name, p.name, HighestCommData(m), type),
           p.defaultType, p.access);
      break;
    case PrefixForm::Message:
      if (large) Hint(info, nx::text::Format(u"%s1-%s100 %s", p.name, p.name, type), p.defaultType, p.access);
      break;
    case PrefixForm::Group:
      if (large) {
        const int channels = m.layout == ChannelLayout::Large2000 ? 36 : 10;
        Hint(info, nx::text::Format(u"%s1.1-%s%d.%d %s", p.name, p.name, 10, channels, type), p.defaultType, p.access);
      }
      break;
    case PrefixForm::Plain:
      Hint(info, nx::text::Format(u"%s %s", p.name, type), p.defaultType, p.access);
      break;
    case PrefixForm::Own:
      break;
  }
}

void AddHintLine(CModelInfo& info, std::u16string_view range, int type, int access) {
  Hint(info, nx::text::Format(u"%s %s", std::u16string(range).c_str(), TypeName(type)), type, access);
}

void AddRecorderHints(CModelInfo& info, const AddressTables& t, const RecorderModel& m) {
  for (const PrefixRow& p : t.prefixes) AddPrefixHints(info, t, m, p);
}

void FillRecorderModel(CModelInfo& info, const AddressTables& tables, const RecorderModel& model, ModelHints ownHints) {
  info.SetName(model.name);
  info.SetIDType(CModelInfo::IDTYPE_STRING);
  info.SetMaxDevices(kMaxDevices);
  info.SetDefStringID(kDefaultDeviceId);
  if (ownHints != nullptr) return ownHints(info, model);
  AddRecorderHints(info, tables, model);
}

}  // namespace nx::yokogawa::recorder
