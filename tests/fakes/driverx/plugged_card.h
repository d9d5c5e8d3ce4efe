// A virtual card of drivers/ab_pccc/tests/sim/cards plugged in behind a board name of the card kit's
// stand-in for as long as this object lives.
#pragma once

#include <string>

#include "tests/fakes/driverx/driverx_control.h"

template <typename Card>
class PluggedCard final : public DrvXTestBoard {
 public:
  PluggedCard(std::string name, Card& card) : m_name(std::move(name)), m_card(card) {
    DrvXTest_PlugBoard(m_name.c_str(), this);
  }
  ~PluggedCard() override { DrvXTest_PlugBoard(m_name.c_str(), nullptr); }
  PluggedCard(const PluggedCard&) = delete;
  PluggedCard& operator=(const PluggedCard&) = delete;

  std::uint8_t ReadMemory(std::size_t offset) override { return m_card.Read(offset); }
  void WriteMemory(std::size_t offset, std::uint8_t value) override { m_card.Write(offset, value); }
  std::uint8_t ReadPort(int space, std::size_t offset) override {
    if constexpr (requires { m_card.ReadPort(space, offset); }) {
      return m_card.ReadPort(space, offset);
    } else {
      return 0xFF;
    }
  }
  void WritePort(int space, std::size_t offset, std::uint8_t value) override {
    if constexpr (requires { m_card.WritePort(space, offset, value); }) m_card.WritePort(space, offset, value);
  }
  bool TakeInterrupt() override { return m_card.TakeInterrupt(); }

 private:
  std::string m_name;
  Card& m_card;
};
