#include "tests/sim/fake_port.h"

#include "platform/win/clock.h"

namespace nx::sim {

driver_test::TimedResponder OnFakePort(Simulator& simulator) {
  return [&simulator](const driver_test::SentFrame& frame) {
    DWORD due = GetTickCount();
    std::vector<driver_test::AnswerPiece> pieces;
    for (const Piece& piece : simulator.Handle(frame.bytes, due)) {
      due += piece.afterMs;
      simulator.Sent(piece, due);
      pieces.push_back({.afterMs = piece.afterMs, .bytes = piece.bytes});
      if (piece.hangUp) break;  // the line just stops
    }
    return pieces;
  };
}

}  // namespace nx::sim
