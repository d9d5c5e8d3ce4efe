// Bytes from a CP module judged as the reply to a plain read, a plain write and a packed frame
// whose sub-requests the input chooses: nothing read past the reply, no good reply whose words
// or sub-replies differ in number from what was asked, and force-list texts within their limit.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "drivers/protocols/ti505/camp_frames.h"
#include "drivers/protocols/ti505/force_list.h"
#include "drivers/protocols/ti505/packed_task_codes.h"

namespace {

// Indexed by the low two bits of a choice byte, so the table must keep four entries as long as the
// index is taken modulo 4.
constexpr std::uint8_t kTasks[] = {nx::ti505::kTaskRead, nx::ti505::kTaskWrite, nx::ti505::kTaskBitForceList,
                                   nx::ti505::kTaskWordForceList};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using nx::ti505::CampReply;
  // Four bytes steer the run: the target's code, the word count, the sequence and the number of
  // sub-requests.
  if (size < 4) return 0;
  const std::uint8_t code = data[0];
  // Adding 1 gives 1 to 256, which leaves out zero and reaches 256, the count written as 00 in a
  // frame.
  const std::uint16_t words = static_cast<std::uint16_t>(data[1] + 1);
  const std::uint32_t sequence = data[2];
  // The + 1 lets the greatest allowed number itself occur, and zero as well.
  const std::size_t subCount = data[3] % (nx::ti505::kMaxPackedSubRequests + 1);
  if (size < 4 + subCount) return 0;
  std::vector<nx::ti505::PackedExpectation> expected;
  for (std::size_t i = 0; i < subCount; ++i) {
    const std::uint8_t choice = data[4 + i];
    // A choice of 5 takes kTasks[1], the write, and the bits above, 5 >> 2 = 1, pick the word
    // count, which is at least 1.
    expected.push_back(
        {kTasks[choice % 4], static_cast<std::uint8_t>(1 + (choice >> 2) % nx::ti505::kMaxPackedReadWords)});
  }
  // The view covers exactly the remaining bytes with no terminator after them, so a read past the
  // reply leaves the input's buffer and a memory sanitizer can report it.
  const std::string_view frame(reinterpret_cast<const char*>(data) + 4 + subCount, size - 4 - subCount);
  const nx::ti505::CampTarget target{code, 1};

  const CampReply read = nx::ti505::JudgeCampReadReply(frame, target, words, sequence);
  if (read.kind == CampReply::Kind::Good && read.words.size() != words) std::abort();
  const CampReply write = nx::ti505::JudgeCampWriteReply(frame, target, words, sequence);
  // A write reply brings no data, so a good one must have no words.
  if (write.kind == CampReply::Kind::Good && !write.words.empty()) std::abort();

  const auto packed = nx::ti505::JudgePackedReply(frame, expected, sequence);
  if (packed.kind != CampReply::Kind::Good) return 0;
  // This must hold before the loop, which indexes the sub-replies by the expectations.
  if (packed.subReplies.size() != expected.size()) std::abort();
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const auto& sub = packed.subReplies[i];
    // A task error or a report of no forced point carries no list to check.
    if (sub.kind != nx::ti505::PackedSubReply::Kind::Good) continue;
    if (expected[i].task == nx::ti505::kTaskRead && sub.words.size() != expected[i].words) std::abort();
    if (expected[i].task == nx::ti505::kTaskBitForceList || expected[i].task == nx::ti505::kTaskWordForceList) {
      const auto list = expected[i].task == nx::ti505::kTaskBitForceList ? nx::ti505::ForceList::Bits
                                                                         : nx::ti505::ForceList::InputWords;
      const auto text = nx::ti505::ForceListText(list, sub.words, false, 65536, 1024);
      // Having no text is a valid outcome for odd point words; only a text that was made is held
      // to the limit.
      if (text && text->size() > nx::ti505::kMaxForceListText) std::abort();
    }
  }
  return 0;
}
