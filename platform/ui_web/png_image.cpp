/*
 * Builds a whole PNG file in memory from RGBA pixels. EncodePng lays the rows out as raw bytes,
 * Stored wraps them in a zlib stream that copies them without compression, and PutChunk frames
 * each part with its length and CRC. Two checksums are at work: Adler-32 over the raw rows inside
 * the stream, CRC-32 over each chunk outside it.
 */
#include "platform/ui_web/png_image.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace nx::ui::web {
namespace {

// A stored block gives its length in 16 bits, so longer data has to be split.
constexpr std::size_t kMaxStoredBlock = 65535;

std::uint32_t Crc32(std::string_view bytes) {
  static const std::array<std::uint32_t, 256> kTable = [] {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      table[n] = c;
    }
    return table;
  }();
  std::uint32_t crc = 0xFFFFFFFFu;
  for (const char byte : bytes) crc = kTable[(crc ^ static_cast<std::uint8_t>(byte)) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

// Both sums are reduced at each byte, so they stay below 65521 and fit the two 16-bit halves of
// the result.
std::uint32_t Adler32(std::string_view bytes) {
  constexpr std::uint32_t kModulus = 65521;
  std::uint32_t a = 1;
  std::uint32_t b = 0;
  for (const char byte : bytes) {
    a = (a + static_cast<std::uint8_t>(byte)) % kModulus;
    b = (b + a) % kModulus;
  }
  return (b << 16) | a;
}

void PutBigEndian(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

// The CRC covers the type and the data but not the length, hence the joined copy.
void PutChunk(std::string& out, std::string_view type, std::string_view data) {
  PutBigEndian(out, static_cast<std::uint32_t>(data.size()));
  std::string typed(type);
  typed += data;
  out += typed;
  PutBigEndian(out, Crc32(typed));
}

// A zlib stream of stored blocks.
std::string Stored(std::string_view raw) {
  std::string out = {'\x78', '\x01'};
  std::size_t at = 0;
  // The body runs at least once, so empty input still gets its final block. 70000 bytes become
  // blocks of 65535 and 4465, only the second flagged as last.
  do {
    const std::size_t length = std::min(kMaxStoredBlock, raw.size() - at);
    const bool last = at + length == raw.size();
    out += static_cast<char>(last ? 1 : 0);
    out += static_cast<char>(length & 0xFF);
    out += static_cast<char>(length >> 8);
    // The length again with its bits inverted, low byte first: 4465 is written as 71 11 8E EE in
    // hex.
    out += static_cast<char>(~length & 0xFF);
    out += static_cast<char>((~length >> 8) & 0xFF);
    out += raw.substr(at, length);
    at += length;
  } while (at < raw.size());
  PutBigEndian(out, Adler32(raw));
  return out;
}

}  // namespace

std::string EncodePng(std::uint32_t width, std::uint32_t height, std::span<const RgbaPixel> pixels) {
  std::string raw;
  raw.reserve(static_cast<std::size_t>(height) * (1 + 4 * static_cast<std::size_t>(width)));
  for (std::uint32_t y = 0; y < height; ++y) {
    raw += '\0';  // no filter
    for (std::uint32_t x = 0; x < width; ++x) {
      const std::size_t at = static_cast<std::size_t>(y) * width + x;
      // Pixels that a short span lacks come out fully transparent.
      const RgbaPixel pixel = at < pixels.size() ? pixels[at] : RgbaPixel{0, 0, 0, 0};
      raw += {static_cast<char>(pixel.red), static_cast<char>(pixel.green), static_cast<char>(pixel.blue),
              static_cast<char>(pixel.alpha)};
    }
  }
  std::string header;
  PutBigEndian(header, width);
  PutBigEndian(header, height);
  header += {'\x08', '\x06', '\x00', '\x00', '\x00'};  // 8 bits per channel, RGBA, deflate, no filter, no interlace
  std::string out = "\x89PNG\r\n\x1a\n";
  PutChunk(out, "IHDR", header);
  PutChunk(out, "IDAT", Stored(raw));
  PutChunk(out, "IEND", {});
  return out;
}

}  // namespace nx::ui::web
