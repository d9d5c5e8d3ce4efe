// The models of a recorder driver: each model's name, its number of measuring channels N, its
// second limit M and how its channels are numbered, from which come the channel numbers an
// address may name, the communication-data items it has and whether it takes the message
// commands ("SG", "MS", "BJ"). The model index is the position in the driver's list.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "platform/win/types.h"

namespace nx::yokogawa::recorder {

// How a family numbers its channels.
enum class ChannelLayout : std::uint8_t {
  Classic,    // measuring 1..N, math 31..M (M the highest math channel)
  Extended,   // measuring 1..60 and 101..N (the extended-channel DX200)
  Large1000,  // measuring 1..N, math 101..124; M math channels and communication-data items
  Large2000,  // measuring 1..N, math 101..160, expandable inputs 201..440; as Large1000 for M
};

struct RecorderModel {
  const WCHAR* name = nullptr;
  int channels = 0;  // N
  int second = 0;    // M
  ChannelLayout layout = ChannelLayout::Classic;
};

struct ChannelRange {
  int first = 0;
  int last = 0;
};

// The channel numbers of "CH" addresses on the model, lowest range first (at most three).
struct ChannelRanges {
  ChannelRange ranges[3] = {};
  int count = 0;
};
ChannelRanges ChannelRangesOf(const RecorderModel& model);
bool IsChannelOf(const RecorderModel& model, int channel);

// The highest "CD" number: M - 30 where math channels count from 31, else M.
int HighestCommData(const RecorderModel& model);
// The DX1000 and DX2000 families: message commands, three-digit communication data.
bool IsLargeFamily(const RecorderModel& model);

// The index of the name in the list (case ignored), or nothing.
std::optional<int> FindModel(std::span<const RecorderModel> models, const WCHAR* name);

}  // namespace nx::yokogawa::recorder
