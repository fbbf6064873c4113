/*
 * Converts uninstall records to and from the manifest XML with pugixml. WriteManifest stores the
 * built text in the manifest folder, and ParseManifestXml reads back the same structure while
 * skipping nodes it cannot use.
 */
#include "manifest.h"

#include <pugixml.hpp>

#include <charconv>
#include <sstream>

#include "install_names.h"
#include "platform/fs.h"
#include "platform/text.h"

namespace installer {

std::string BuildManifestXml(const std::vector<__UNISTINFO>& records) {
  pugi::xml_document doc;
  pugi::xml_node root = doc.append_child("unist");
  for (const __UNISTINFO& r : records) {
    pugi::xml_node node = root.append_child("Node");
    node.append_child("Name").text().set(platform::WideToUtf8(r.text).c_str());
    node.append_child("Type").text().set(std::to_string(r.type).c_str());
  }
  std::ostringstream out;
  // Raw format without a declaration adds no indentation or newlines, so each record's text is
  // stored as it is.
  doc.save(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
  return out.str();
}

bool WriteManifest(const std::wstring& installFolder, const std::vector<__UNISTINFO>& records) {
  std::wstring folder = installFolder + kManifestFolder;
  if (!platform::PathExists(folder)) platform::CreateDirectory(folder);
  std::string xml = BuildManifestXml(records);
  return platform::WriteFileAtomically(folder + platform::kPathSep + kManifestFile,
                                       std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size()));
}

std::optional<std::vector<__UNISTINFO>> ParseManifestXml(std::string_view xml) {
  pugi::xml_document doc;
  // Only the predefined entities and character references are expanded; a document type
  // declaration is skipped.
  if (!doc.load_buffer(xml.data(), xml.size(), pugi::parse_default & ~pugi::parse_doctype, pugi::encoding_utf8)) {
    return std::nullopt;
  }
  pugi::xml_node root = doc.document_element();
  // A document with no element has a null document element with an empty name, so it is rejected
  // here too.
  if (std::string_view(root.name()) != "unist") return std::nullopt;
  std::vector<__UNISTINFO> out;
  for (pugi::xml_node node : root.children("Node")) {
    pugi::xml_node name = node.child("Name");
    pugi::xml_node type = node.child("Type");
    // A node that lacks either child is skipped instead of failing the whole manifest.
    if (!name || !type) continue;
    std::string_view t = type.text().get();
    int value = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    // The whole Type text must be a decimal int: "12x", " 12" or an out-of-range number skips the
    // node.
    if (ec != std::errc() || end != t.data() + t.size()) continue;
    out.push_back(__UNISTINFO{platform::Utf8ToWide(name.text().get()), value});
  }
  return out;
}

}  // namespace installer
