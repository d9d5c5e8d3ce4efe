// The serial master's receiver of Host Link answers for the drivers of C-mode and E5 commands:
// the answer assembled byte by byte (drivers/protocols/omron/hostlink_frame.h), whole at the
// character after "*"; a byte where no answer starts leaves the line to the time-out.
#pragma once

#include <cstddef>
#include <cstdint>

#include "drivers/kit/transport/serial_master.h"
#include "drivers/protocols/omron/hostlink_frame.h"

namespace nx::omron {

class HostLinkAnswerReceiver final : public kit::SerialReceiver {
 public:
  // The data characters the next answer carries after end code "00".
  void Expect(std::size_t dataCharacters) { m_expected = dataCharacters; }
  const HostLinkAnswerAssembler& Answer() const { return m_answer; }

  void Listen() override { m_answer.Listen(m_expected); }
  Result Feed(std::uint8_t byte, std::size_t pending) override;

 private:
  std::size_t m_expected = 0;
  HostLinkAnswerAssembler m_answer;
};

}  // namespace nx::omron
