#include "drivers/yokogawa/common/recorder/models.h"

#include "platform/text/compare.h"

namespace nx::yokogawa::recorder {

ChannelRanges ChannelRangesOf(const RecorderModel& model) {
  switch (model.layout) {
    case ChannelLayout::Extended:
      return {{{1, 60}, {101, model.channels}}, 2};
    case ChannelLayout::Large1000:
      return {{{1, model.channels}, {101, 124}}, 2};
    case ChannelLayout::Large2000:
      return {{{1, model.channels}, {101, 160}, {201, 440}}, 3};
    case ChannelLayout::Classic:
      break;
  }
  return {{{1, model.channels}, {31, model.second}}, 2};
}

bool IsChannelOf(const RecorderModel& model, int channel) {
  const ChannelRanges ranges = ChannelRangesOf(model);
  for (int i = 0; i < ranges.count; ++i) {
    if (channel >= ranges.ranges[i].first && channel <= ranges.ranges[i].last) return true;
  }
  return false;
}

bool IsLargeFamily(const RecorderModel& model) {
  return model.layout == ChannelLayout::Large1000 || model.layout == ChannelLayout::Large2000;
}

int HighestCommData(const RecorderModel& model) { return IsLargeFamily(model) ? model.second : model.second - 30; }

std::optional<int> FindModel(std::span<const RecorderModel> models, const WCHAR* name) {
  if (name == nullptr) return std::nullopt;
  for (std::size_t i = 0; i < models.size(); ++i) {
    if (nx::text::CompareNoCase(name, models[i].name) == 0) return static_cast<int>(i);
  }
  return std::nullopt;
}

}  // namespace nx::yokogawa::recorder
