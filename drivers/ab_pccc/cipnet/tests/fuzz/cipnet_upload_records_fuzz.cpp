// Replies of a project upload, one after another on one upload state: each piece of the input
// starts with a byte that picks the step (symbols, template attributes, a template fragment,
// program handles) and one that gives the piece's length. Whatever the replies, the state
// stays within its slots and every parse ends.
#include <cstddef>
#include <cstdint>
#include <span>

#include "drivers/ab_pccc/cipnet/upload/upload_records.h"

using namespace nx::cipnet;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  UploadState state;
  std::span<const std::uint8_t> input(data, size);
  while (input.size() >= 2) {
    const std::uint8_t step = input[0];
    const std::size_t length = std::min<std::size_t>(input[1] * 4u, input.size() - 2);
    const std::span<const std::uint8_t> reply = input.subspan(2, length);
    input = input.subspan(2 + length);
    switch (step % 5) {
      case 0:
        ParseSymbolRecords(state, reply);
        break;
      case 1:
        state.currentTemplateWord = static_cast<std::uint16_t>(0x8000 | (step << 4));
        ParseTemplateAttributes(state, reply);
        break;
      case 2: {
        const std::size_t consumed = ParseTemplateMembers(state, reply);
        if (consumed > reply.size()) __builtin_trap();
        break;
      }
      case 3:
        ParseProgramHandles(state, reply);
        break;
      default:
        state.FillTemplateWorkList();
        if (state.programIndex < kUploadPrograms && state.programs[state.programIndex]) {
          state.current = state.programs[state.programIndex].get();
        }
        break;
    }
    if (state.programIndex > kUploadPrograms || state.handleIndex > kUploadPrograms) __builtin_trap();
  }
  return 0;
}
