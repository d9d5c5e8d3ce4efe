#include "drivers/ab_pccc/cardnet/card_images.h"

#include "platform/resources/binary_resource.h"
#include "platform/resources/module_key.h"

namespace nx::cardnet {
namespace {

// Placeholder images: three marker bytes and a role letter, then a fill. The virtual cards
// recognise the marker and the role (T test, K key, L loader, P protocol, S SST module); a
// real card rejects them.
template <std::size_t N>
constexpr std::array<std::uint8_t, N> Placeholder(char role) {
  std::array<std::uint8_t, N> image{};
  image[0] = 'N';
  image[1] = 'X';
  image[2] = 'C';
  image[3] = static_cast<std::uint8_t>(role);
  for (std::size_t i = 4; i < N; ++i) image[i] = static_cast<std::uint8_t>(i * 7 + role);
  return image;
}

// The placeholder translation: every stored byte is the card byte with its bits 0, 2, 5 and 7
// inverted, its own inverse.
constexpr std::uint8_t kTranslationMask = 0xA5;

constexpr std::array<std::uint8_t, 256> MakeTranslation() {
  std::array<std::uint8_t, 256> table{};
  for (std::size_t i = 0; i < table.size(); ++i) table[i] = static_cast<std::uint8_t>(i ^ kTranslationMask);
  return table;
}
constexpr std::array<std::uint8_t, 256> kTranslation = MakeTranslation();

// An SST module as stored: the placeholder bytes through the translation's inverse.
template <std::size_t N>
constexpr std::array<std::uint8_t, N> StoredModule() {
  std::array<std::uint8_t, N> image = Placeholder<N>('S');
  for (std::uint8_t& b : image) b = static_cast<std::uint8_t>(b ^ kTranslationMask);
  return image;
}

constexpr auto kTestImage = Placeholder<512>('T');
constexpr auto kKey = Placeholder<256>('K');
constexpr auto kLoader = Placeholder<1024>('L');
constexpr auto kProtocol = Placeholder<4000>('P');
constexpr auto kSstModule = StoredModule<3000>();

constexpr nx::resources::BinaryResource kImages[] = {
    {u"EXE", kSstIsaModule, kSstModule},
    {u"EXE", kKeyImage, kKey},
    {u"EXE", 111, kProtocol},
    {u"EXE", 112, kProtocol},
    {u"EXE", kLoaderImage, kLoader},
    {u"EXE", 114, kTestImage},
    {u"EXE", 115, kTestImage},
    {u"EXE", 116, kTestImage},
    {u"EXE", 120, kProtocol},
    {u"EXE", 121, kProtocol},
    {u"EXE", 122, kTestImage},
    {u"EXE", 123, kTestImage},
    {u"EXE", 124, kTestImage},
    {u"EXE", kSstPciModule, kSstModule},
    {u"EXE", 126, kProtocol},
    {u"EXE", 127, kTestImage},
    {u"EXE", 128, kTestImage},
    {u"EXE", 129, kTestImage},
};
const nx::resources::BinaryResourceRegistrar kImageTable{kImages};

}  // namespace

std::optional<std::span<const std::uint8_t>> CardImage(UINT id) {
  // The module that holds the table: the driver, or a test program linking its core.
  auto* module = static_cast<HMODULE>(const_cast<void*>(nx::resources::KeyOfAddress(&kImageTable)));
  return nx::resources::FindBinaryResource(module, u"EXE", id);
}

const std::array<std::uint8_t, 256>& SstTranslation() { return kTranslation; }

}  // namespace nx::cardnet
