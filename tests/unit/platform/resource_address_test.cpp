// The res: address of a module's HTML resource: the module's path percent-encoded where a
// character would end the address or be read as one of its parts.
#include <gtest/gtest.h>

#include "platform/resource.h"

namespace {

TEST(ResourceProtocolAddress, EncodesWhatWouldCutThePathAndKeepsLetters) {
  struct Case {
    const wchar_t* path;
    const wchar_t* address;
  } cases[] = {
      {L"C:\\Users\\pat\\AppData\\Roaming\\playden\\dkmrhold\\Zorvikdkmr.exe",
       L"res://C:%5CUsers%5Cpat%5CAppData%5CRoaming%5Cplayden%5Cdkmrhold%5CZorvikdkmr.exe/FAILEDPAGE.HTM"},
      // Profile folders with Chinese and Vietnamese names, and a blank.
      {L"C:\\Users\\玩家张伟 Nguyễn\\a.exe", L"res://C:%5CUsers%5C玩家张伟%20Nguyễn%5Ca.exe/FAILEDPAGE.HTM"},
      // Characters that would start a fragment or a query, or be read as an escape.
      {L"D:\\100% #1?\\a.exe", L"res://D:%5C100%25%20%231%3F%5Ca.exe/FAILEDPAGE.HTM"},
      {L"\\\\server\\share\\a b/c.exe", L"res://%5C%5Cserver%5Cshare%5Ca%20b%2Fc.exe/FAILEDPAGE.HTM"},
      {L"C:\\x\"<>^`{|}\t\x7f.exe", L"res://C:%5Cx%22%3C%3E%5E%60%7B%7C%7D%09%7F.exe/FAILEDPAGE.HTM"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::ResourceProtocolAddress(c.path, L"FAILEDPAGE.HTM"), c.address);
  }
}

}  // namespace
