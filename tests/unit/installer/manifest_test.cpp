// The uninstall manifest, written and read back.
#include <gtest/gtest.h>

#include "manifest.h"
#include "temp_dir.h"
#include "zip_builder.h"

namespace {

using installer::BuildManifestXml;
using installer::ParseManifestXml;

// Records are written in the given order, each as a `Node` with `Name` then `Type`. An empty list
// gives a self-closing root.
TEST(Manifest, ElementTreeInRecordOrder) {
  EXPECT_EQ(BuildManifestXml({{L"/h/a.desktop", 3}, {L"dkmrhold", 9}}),
            "<unist><Node><Name>/h/a.desktop</Name><Type>3</Type></Node>"
            "<Node><Name>dkmrhold</Name><Type>9</Type></Node></unist>");
  EXPECT_EQ(BuildManifestXml({}), "<unist/>");
}

TEST(Manifest, ReservedCharactersAreEscapedAndReadBackUnchanged) {
  // These names include the XML reserved characters, non-ASCII text and a CDATA terminator. All
  // must come back unchanged after a write and a read.
  std::vector<__UNISTINFO> records = {{L"/h/a&b<c>\"d'.txt", 3}, {L"卸载Duskmere", 5}, {L"]]>", 7}};
  std::string xml = BuildManifestXml(records);
  EXPECT_NE(xml.find("a&amp;b&lt;c&gt;"), std::string::npos);
  auto back = ParseManifestXml(xml);
  ASSERT_TRUE(back);
  ASSERT_EQ(back->size(), records.size());
  for (std::size_t i = 0; i < records.size(); ++i) {
    EXPECT_EQ((*back)[i].text, records[i].text);
    EXPECT_EQ((*back)[i].type, records[i].type);
  }
}

TEST(Manifest, ReadingIsStrictAboutShapeAndLenientAboutBadNodes) {
  // An empty input, an unclosed document and a wrong root element all give no result at all.
  EXPECT_FALSE(ParseManifestXml(""));
  EXPECT_FALSE(ParseManifestXml("<unist><Node>"));
  EXPECT_FALSE(ParseManifestXml("<other><Node><Name>x</Name><Type>3</Type></Node></other>"));
  // Of the five nodes, only a and d survive. The others have a non-numeric type, no name, or a
  // type too large, and are skipped without failing the document.
  auto r = ParseManifestXml(
      "<?xml version=\"1.0\"?>\n<unist>\n  <Node><Name>a</Name><Type>3</Type></Node>\n"
      "  <Node><Name>b</Name><Type>x3</Type></Node>\n  <Node><Type>4</Type></Node>\n"
      "  <Node><Name>c</Name><Type>99999999999</Type></Node>\n"
      "  <Node><Name>d</Name><Type>4</Type></Node>\n</unist>");
  ASSERT_TRUE(r);
  ASSERT_EQ(r->size(), 2u);
  EXPECT_EQ((*r)[0].text, L"a");
  EXPECT_EQ((*r)[1].text, L"d");
  EXPECT_EQ((*r)[1].type, 4);
}

TEST(Manifest, WrittenIntoTheManifestFolderReplacingTheOldOne) {
  TempDir dir;
  std::wstring folder = dir.wstr() + L"/";
  // Each write goes to `folder + "unist/unist.xml"`. The second write replaces the first file's
  // content rather than adding to it.
  ASSERT_TRUE(installer::WriteManifest(folder, {{L"one", 5}}));
  ASSERT_TRUE(installer::WriteManifest(folder, {{L"two", 7}}));
  EXPECT_EQ(testzip::ReadFile(dir.str() + "/unist/unist.xml"), "<unist><Node><Name>two</Name><Type>7</Type></Node></unist>");
}

}  // namespace
