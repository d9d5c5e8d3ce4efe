#include "tests/sim/fake_port.h"

#include "platform/win/clock.h"

namespace nx::sim {

driver_test::TimedResponder OnFakePort(Simulator& simulator) { return OnFakePort(std::vector<Simulator*>{&simulator}); }

driver_test::TimedResponder OnFakePort(std::vector<Simulator*> line) {
  return [line = std::move(line)](const driver_test::SentFrame& frame) {
    const DWORD now = GetTickCount();
    std::vector<driver_test::AnswerPiece> pieces;
    // Stations that answer one request (two stations of one address) do so one after the
    // other, as a line carries them.
    DWORD due = now;
    for (Simulator* station : line) {
      for (const Piece& piece : station->Handle(frame.bytes, now)) {
        due += piece.afterMs;
        station->Sent(piece, due);
        pieces.push_back({.afterMs = piece.afterMs, .bytes = piece.bytes});
        if (piece.hangUp) break;  // the line just stops
      }
    }
    return pieces;
  };
}

}  // namespace nx::sim
