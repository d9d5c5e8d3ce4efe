// The discrete input modules (type codes 1-5: 8, 16, 24, 32 and 4 points) and the discrete
// output modules with fail-safe (8-12: 4, 8, 16, 24, 32 points). The point image is four bytes,
// point p in bit p mod 8 of byte p / 8; it travels most significant byte first, one byte for 4
// and 8 points, else a byte per 8 points. Output modules also keep the fail-safe type, time,
// pattern (an image like the points') and set flag; writing FS.SET = 1 sends all three.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "drivers/twincat_optilogic/optidrv/rack/module.h"

namespace nx::optilogic {

using PointImage = std::array<std::uint8_t, 4>;

// A point image's rules for a module of `points` points.
struct PointRules {
  int points = 8;

  int WireBytes() const { return points <= 8 ? 1 : points / 8; }
  // The highest index a tag of the type may have; -1: none.
  int HighestIndex(int dataType) const;
  Support Supports(const OptiTagFields& fields, int dataType) const;
  double Decode(const PointImage& image, const OptiTagFields& fields, int dataType) const;
  // The image with the written value merged in.
  PointImage Merged(const PointImage& image, const OptiTagFields& fields, int dataType, std::uint32_t value) const;
  std::vector<std::uint8_t> Wire(const PointImage& image) const;
  PointImage FromWire(std::span<const std::uint8_t> data) const;
  // The tags of one packed row: each point, then bytes, words and double words.
  void Generate(TagSink& sink, std::u16string_view group, int slot, int row) const;
};

std::unique_ptr<OptiModule> MakeDiscreteModule(const ModuleIdentity& identity);

}  // namespace nx::optilogic
