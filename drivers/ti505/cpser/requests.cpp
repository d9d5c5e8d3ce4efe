#include "drivers/ti505/cpser/requests.h"

#include <algorithm>

namespace nx::ti505 {
namespace {

constexpr long kLowestDrumStep = 1;
constexpr long kHighestDrumStep = 16;
constexpr std::uint8_t kDiscreteStateOffset = 2;

void PutWord(std::vector<std::uint8_t>& out, std::uint16_t word) {
  out.push_back(static_cast<std::uint8_t>(word >> 8));
  out.push_back(static_cast<std::uint8_t>(word & 0xFF));
}

// A word-page or discrete element: the extended page's id first where it lies beyond page 0.
void PutPagedAddress(std::vector<std::uint8_t>& out, const Placement& placement) {
  if (placement.Extended()) PutWord(out, placement.pageId);
  PutWord(out, placement.absolute);
}

// A drum: its number as one byte in page 0, its absolute address as a word beyond it.
void PutDrumAddress(std::vector<std::uint8_t>& out, const Placement& placement) {
  if (placement.Extended()) {
    PutWord(out, placement.absolute);
  } else {
    out.push_back(static_cast<std::uint8_t>(placement.absolute));
  }
}

bool IsDiscrete(Area area) { return PageKindOf(area) == PageKind::Discrete; }
bool IsDrum(Area area) { return area == Area::DCC || area == Area::DSC || area == Area::DSP; }

// Reply bytes a drum's values take.
std::size_t DrumReplyBytes(Framing framing) { return framing == Framing::Nitp ? 4 : 3; }

}  // namespace

std::uint32_t BlockElementBytes(Area area) { return CodesOf(area).elementBytes; }

SerialRequest ReadRequest(Area area, std::uint32_t first, std::uint32_t count, Framing framing, int firstStep) {
  SerialRequest request;
  request.code = CodesOf(area).readCode;
  for (std::uint32_t i = 0; i < count; ++i) {
    if (area == Area::DCP) {
      const Placement drum = Place(area, first);
      PutDrumAddress(request.body, drum);
      request.body.push_back(static_cast<std::uint8_t>(firstStep - 1 + static_cast<int>(i)));
      continue;
    }
    const Placement placement = Place(area, first + i);
    if (PageKindOf(area) == PageKind::Drum) {
      PutDrumAddress(request.body, placement);
    } else {
      PutPagedAddress(request.body, placement);
    }
  }
  if (IsDiscrete(area)) {
    request.replyBytes = count;
  } else if (IsDrum(area)) {
    request.replyBytes = count * DrumReplyBytes(framing);
  } else {
    request.replyBytes = count * BlockElementBytes(area);
  }
  return request;
}

std::vector<std::uint8_t> ReplyToBlockData(Area area, std::span<const std::uint8_t> reply, Framing framing) {
  std::vector<std::uint8_t> data;
  if (IsDiscrete(area)) {
    for (const std::uint8_t point : reply) PutWord(data, point);
    return data;
  }
  if (!IsDrum(area)) return {reply.begin(), reply.end()};
  const std::size_t each = DrumReplyBytes(framing);
  for (std::size_t i = 0; i + each <= reply.size(); i += each) {
    const std::span<const std::uint8_t> drum = reply.subspan(i, each);
    const std::uint8_t preset = framing == Framing::Nitp ? drum[0] : static_cast<std::uint8_t>(drum[0] >> 4);
    const std::uint8_t step = framing == Framing::Nitp ? drum[1] : static_cast<std::uint8_t>(drum[0] & 0x0F);
    PutWord(data, static_cast<std::uint16_t>(preset + 1));
    PutWord(data, static_cast<std::uint16_t>(step + 1));
    data.insert(data.end(), drum.end() - 2, drum.end());
  }
  return data;
}

SerialRequest WriteWordsRequest(Area area, std::uint32_t first, std::span<const std::uint8_t> words) {
  SerialRequest request;
  request.code = CodesOf(area).writeCode;
  for (std::size_t i = 0; i + 1 < words.size(); i += 2) {
    PutPagedAddress(request.body, Place(area, first + static_cast<std::uint32_t>(i / 2)));
    request.body.insert(request.body.end(), words.begin() + static_cast<std::ptrdiff_t>(i),
                        words.begin() + static_cast<std::ptrdiff_t>(i + 2));
  }
  return request;
}

SerialRequest WriteDrumPresetRequest(std::uint32_t drum, int step, std::uint16_t value) {
  SerialRequest request;
  request.code = CodesOf(Area::DCP).writeCode;
  const Placement placement = Place(Area::DCP, drum);
  PutDrumAddress(request.body, placement);
  request.body.push_back(static_cast<std::uint8_t>(step - 1));
  PutWord(request.body, value);
  return request;
}

std::uint16_t HeldDrumStep(long value) {
  return static_cast<std::uint16_t>(std::clamp(value, kLowestDrumStep, kHighestDrumStep));
}

SerialRequest WriteDrumStepRequest(Area area, std::uint32_t drum, long value) {
  SerialRequest request;
  request.code = CodesOf(area).writeCode;
  PutDrumAddress(request.body, Place(area, drum));
  request.body.push_back(static_cast<std::uint8_t>(HeldDrumStep(value) - 1));
  return request;
}

SerialRequest WriteDrumTimeBaseRequest(std::uint32_t drum, std::uint16_t value) {
  SerialRequest request;
  request.code = CodesOf(Area::DTB).writeCode;
  PutDrumAddress(request.body, Place(Area::DTB, drum));
  PutWord(request.body, value);
  return request;
}

SerialRequest WriteTimerRequest(Area area, std::uint32_t timer, std::uint16_t value) {
  SerialRequest request;
  request.code = CodesOf(area).writeCode;
  PutWord(request.body, static_cast<std::uint16_t>(timer));
  PutWord(request.body, value);
  return request;
}

SerialRequest WriteDiscreteRequest(Area area, std::uint32_t point, bool on, bool useTheForce) {
  SerialRequest request;
  request.code = CodesOf(area).writeCode;
  PutPagedAddress(request.body, Place(area, point));
  const auto state = static_cast<std::uint8_t>(on ? 1 : 0);
  request.body.push_back(useTheForce ? state : static_cast<std::uint8_t>(kDiscreteStateOffset + state));
  return request;
}

}  // namespace nx::ti505
