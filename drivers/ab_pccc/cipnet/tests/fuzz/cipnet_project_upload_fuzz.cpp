// The walk of a project upload fed with replies: each piece of the input starts with a byte
// that picks the step (and whether its reply is refused) and one that gives the general status
// and the piece's length; the walk's request of every step it names is built as well. Whatever
// the replies, every request stays within a frame and the walk ends within a bound.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>

#include "drivers/ab_pccc/cipnet/upload/project_upload.h"

using namespace nx::cipnet;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  constexpr XActStep kSteps[] = {XActStep::UploadRoot,          XActStep::UploadProgram,  XActStep::TemplateAttributes,
                                 XActStep::TemplateRead,        XActStep::ProgramHandles, XActStep::ProgramAttributes68,
                                 XActStep::ProgramAttributes6B, XActStep::TagAttributes};
  constexpr FailureClass kFailures[] = {FailureClass::Encapsulation, FailureClass::Device, FailureClass::Framing};
  ProjectUpload upload((size & 1) != 0);
  XActStep step = XActStep::UploadRoot;
  std::span<const std::uint8_t> input(data, size);
  while (input.size() >= 2) {
    const std::uint8_t pick = input[0];
    const bool more = (input[1] & 0x80) != 0;
    const std::size_t length = std::min<std::size_t>((input[1] & 0x7F) * 8u, input.size() - 2);
    const std::span<const std::uint8_t> reply = input.subspan(2, length);
    input = input.subspan(2 + length);
    // The step the walk chose, or one the input names.
    if ((pick & 0x80) != 0) step = kSteps[pick % std::size(kSteps)];
    if (upload.Request(step).size() > 1000) __builtin_trap();
    const UploadMove move = (pick & 0x40) != 0
                                ? upload.Refused(step, kFailures[pick % std::size(kFailures)], {pick, 5, 0})
                                : upload.Accepted(step, more ? 6 : 0, reply);
    if (move.kind == UploadMove::Kind::End || move.kind == UploadMove::Kind::Failed) break;
    if (move.kind == UploadMove::Kind::Step) step = move.step;
    const UploadState& state = upload.State();
    if (state.programIndex > kUploadPrograms || state.handleIndex > kUploadPrograms) __builtin_trap();
  }
  return 0;
}
