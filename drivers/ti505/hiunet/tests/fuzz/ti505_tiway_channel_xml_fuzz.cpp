// Text fed as the XML of a channel's settings element: settings that load save a tree that
// loads again and saves the same text.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "common/xml/xml_file.h"
#include "drivers/ti505/hiunet/channel_prop.h"

namespace {

const std::filesystem::path& SavedPath() {
  // The process id keeps fuzzers running side by side from writing over each other's file; within
  // one process every save goes to this same path.
  static const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("tiway_channel_xml_fuzz." + std::to_string(getpid()) + ".xml");
  return path;
}

std::string Saved(nx::ti505::CTiwayChannelProp& prop) {
  {
    // The inner scope ends the writer's life before the file is opened for reading below.
    CXmlFile xml;
    if (!xml.Open(SavedPath().u16string().c_str(), IXmlFile::modeWrite, nullptr)) std::abort();
    void* root = xml.WriteElement(nullptr, nullptr, u"Channel", false, u"");
    if (!prop.Save(&xml, root, nullptr)) std::abort();
  }
  std::ifstream in(SavedPath(), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::u16string text = u"<Channel>";
  for (std::size_t i = 0; i < size; ++i) text += static_cast<char16_t>(data[i]);
  text += u"</Channel>";
  nx::ti505::CTiwayChannelProp prop(nullptr, nullptr);
  {
    CXmlFile xml;
    if (!xml.OpenFragment(text.c_str()) ||
        !prop.Load(&xml, xml.GetElement(nullptr, nullptr, u"Channel", false), nullptr)) {
      return 0;
    }
  }
  // This text must be taken before the second Saved call, which writes over the same file. Until
  // then the file stays on disk, and the reload below reads it.
  const std::string saved = Saved(prop);
  nx::ti505::CTiwayChannelProp reloaded(nullptr, nullptr);
  {
    CXmlFile xml;
    // A failure here aborts, unlike one on the input's own text, because this file was written by
    // the save above.
    if (!xml.Open(SavedPath().u16string().c_str(), IXmlFile::modeRead, nullptr) ||
        !reloaded.Load(&xml, xml.GetElement(nullptr, nullptr, u"Channel", false), nullptr)) {
      std::abort();
    }
  }
  if (Saved(reloaded) != saved) std::abort();
  return 0;
}
