// Profile files kept parsed between reads: a read sees every change of the file, whether its
// stamp moved (size, times, identity) or the change came too soon after the last one to move it;
// an unchanged file is neither read nor parsed again; a write through the cache is seen at once.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/profile.h"
#include "platform/text.h"
#include "posix/profile_cache.h"
#include "posix/profile_file_access.h"
#include "scratch.h"

namespace {

using platform::FileStamp;
using platform::ProfileCache;

constexpr std::int64_t kSecond = 1'000'000'000;
const std::string kPath = "/settings/static.ini";

// Files in memory, stamped by hand, with a clock that moves only when told.
struct FakeDisk {
  struct File {
    FileStamp stamp;
    std::string bytes;
  };
  std::map<std::string, File> files;
  std::int64_t now = 1000 * kSecond;
  int reads = 0;
  bool writable = true;
  std::uint64_t nextInode = 100;

  // Puts the file in place as an outside program would, last changed `age` before now.
  void Put(const std::string& bytes, std::int64_t age = 60 * kSecond) {
    File& f = files[kPath];
    if (f.stamp.inode == 0) f.stamp.inode = nextInode++;
    f.bytes = bytes;
    f.stamp.size = static_cast<std::int64_t>(bytes.size());
    f.stamp.modifiedNs = f.stamp.changedNs = now - age;
  }

  platform::ProfileFileAccess Access() {
    return {
        [this](const std::string& p) -> std::optional<FileStamp> {
          auto it = files.find(p);
          if (it == files.end()) return std::nullopt;
          return it->second.stamp;
        },
        [this](const std::string& p) -> std::optional<std::string> {
          ++reads;
          auto it = files.find(p);
          if (it == files.end()) return std::nullopt;
          return it->second.bytes;
        },
        [this](const std::string& p, const std::string& bytes) {
          if (!writable) return false;
          File& f = files[p];
          f.bytes = bytes;
          f.stamp = FileStamp{1, nextInode++, static_cast<std::int64_t>(bytes.size()), now, now};
          return true;
        },
        [this] { return now; },
    };
  }
};

std::wstring Get(ProfileCache& cache, const std::wstring& key = L"k") {
  return cache.Get(kPath, L"s", key).value_or(L"<missing>");
}

struct StampChange {
  const char* name;
  void (*apply)(FileStamp&);
};

// Each part of the stamp alone tells that the file changed; the new content has the old size
// except where the size is what changed.
TEST(ProfileCache, AnyPartOfTheStampThatMovesMakesTheFileReadAgain) {
  const StampChange changes[] = {
      {"device", [](FileStamp& s) { ++s.device; }},
      {"inode", [](FileStamp& s) { ++s.inode; }},
      {"size", [](FileStamp& s) { ++s.size; }},
      {"modified", [](FileStamp& s) { s.modifiedNs += kSecond; }},
      {"changed", [](FileStamp& s) { s.changedNs += kSecond; }},
  };
  for (const StampChange& c : changes) {
    FakeDisk disk;
    ProfileCache cache(disk.Access());
    disk.Put("[s]\nk=old\n");
    ASSERT_EQ(Get(cache), L"old") << c.name;
    disk.files[kPath].bytes = "[s]\nk=new\n";
    EXPECT_EQ(Get(cache), L"old") << c.name << ": the stamp did not move, the file is not read again";
    c.apply(disk.files[kPath].stamp);
    EXPECT_EQ(Get(cache), L"new") << c.name;
  }
}

TEST(ProfileCache, AnUnchangedFileIsReadAndParsedOnce) {
  FakeDisk disk;
  ProfileCache cache(disk.Access());
  disk.Put("[s]\nk=v\nother=w\n");
  for (int i = 0; i < 25; ++i) {
    EXPECT_EQ(Get(cache), L"v");
    EXPECT_EQ(Get(cache, L"OTHER"), L"w");
    disk.now += kSecond;
  }
  EXPECT_EQ(disk.reads, 1);
  EXPECT_EQ(cache.parses(), 1u);
}

// A change within one tick of the file system's clock leaves the stamp as it was: a file changed
// that recently is read again (but not parsed while its bytes stay the same) until its stamp is
// old enough to be trusted.
TEST(ProfileCache, ARecentlyChangedFileIsComparedByItsBytesUntilItsStampCanBeTrusted) {
  FakeDisk disk;
  ProfileCache cache(disk.Access());
  disk.Put("[s]\nk=one\n", /*age=*/0);
  EXPECT_EQ(Get(cache), L"one");
  disk.files[kPath].bytes = "[s]\nk=two\n";  // same tick: same stamp
  EXPECT_EQ(Get(cache), L"two");
  EXPECT_EQ(Get(cache), L"two");
  EXPECT_EQ(disk.reads, 3);
  EXPECT_EQ(cache.parses(), 2u) << "same bytes are not parsed again";

  disk.now += ProfileCache::kSettleNs - 1;
  EXPECT_EQ(Get(cache), L"two");
  EXPECT_EQ(disk.reads, 4) << "still too recent";
  disk.now += 2;
  EXPECT_EQ(Get(cache), L"two");
  EXPECT_EQ(Get(cache), L"two");
  EXPECT_EQ(disk.reads, 5) << "read once more when old enough, then no more";
  EXPECT_EQ(cache.parses(), 2u);
}

TEST(ProfileCache, AFileThatChangesWhileReadIsReadAgainNextTime) {
  FakeDisk disk;
  disk.Put("[s]\nk=v\n");
  platform::ProfileFileAccess access = disk.Access();
  auto read = access.read;
  access.read = [&](const std::string& p) {
    auto bytes = read(p);
    disk.files[kPath].stamp.modifiedNs += kSecond;  // moved on between the two looks at the stamp
    return bytes;
  };
  ProfileCache cache(access);
  EXPECT_EQ(Get(cache), L"v");
  EXPECT_EQ(Get(cache), L"v");
  EXPECT_EQ(disk.reads, 2);
}

TEST(ProfileCache, AWriteIsSeenByTheNextReadWithoutParsingAndSoIsAnOutsideWriteRightAfterIt) {
  FakeDisk disk;
  ProfileCache cache(disk.Access());
  disk.Put("; note\n[s]\nk=v\n");
  ASSERT_EQ(Get(cache), L"v");
  ASSERT_TRUE(cache.Set(kPath, L"S", L"K", L"w"));
  ASSERT_TRUE(cache.Set(kPath, L"t", L"x", L"y"));
  EXPECT_EQ(disk.files[kPath].bytes, "; note\r\n[s]\r\nk=w\r\n[t]\r\nx=y\r\n");
  EXPECT_EQ(Get(cache), L"w");
  EXPECT_EQ(cache.Get(kPath, L"t", L"x"), L"y");
  const std::uint64_t parses = cache.parses();
  EXPECT_EQ(Get(cache), L"w");
  EXPECT_EQ(cache.parses(), parses) << "the bytes read are those written";

  disk.files[kPath].bytes = "[s]\r\nk=outside\r\n[t]\r\nx=y\r\n";  // same size, same stamp
  EXPECT_EQ(Get(cache), L"outside");
}

// A value reads back as the file holds it, whether it was just written or read from the file.
TEST(ProfileCache, AWrittenValueReadsBackAsTheFileHoldsIt) {
  const struct {
    const wchar_t* written;
    const wchar_t* read;
  } cases[] = {
      {L" a_b ", L"a_b"},
      {L"\"quoted\"", L"quoted"},
      {L" \" both \" ", L" both "},
      {L"\"\"\"", L"\""},
  };
  for (const auto& c : cases) {
    FakeDisk disk;
    ProfileCache cache(disk.Access());
    ASSERT_TRUE(cache.Set(kPath, L"s", L"k", c.written));
    EXPECT_EQ(Get(cache), c.read) << "just written: " << platform::WideToUtf8(c.written);
    ProfileCache fresh(disk.Access());
    EXPECT_EQ(Get(fresh), c.read) << "read from the file: " << platform::WideToUtf8(c.written);
  }
}

TEST(ProfileCache, AMissingFileReadsAsMissingAndAFailedWriteChangesNothing) {
  FakeDisk disk;
  ProfileCache cache(disk.Access());
  EXPECT_EQ(cache.Get(kPath, L"s", L"k"), std::nullopt);
  disk.Put("[s]\nk=v\n");
  EXPECT_EQ(Get(cache), L"v");
  disk.files.clear();
  EXPECT_EQ(cache.Get(kPath, L"s", L"k"), std::nullopt) << "removed after it was read";

  disk.Put("[s]\nk=v\n");
  disk.writable = false;
  EXPECT_FALSE(cache.Set(kPath, L"s", L"k", L"w"));
  EXPECT_EQ(Get(cache), L"v");
  disk.writable = true;
  EXPECT_TRUE(cache.Set("/new.ini", L"s", L"k", L"n")) << "a write creates the file";
  EXPECT_EQ(cache.Get("/new.ini", L"s", L"k"), L"n");
}

// Real files, with the clock an hour ahead so that every stamp is old enough to be trusted: the
// stamp's parts on this system move as the cache expects.
class ProfileCacheOnDisk : public ::testing::Test {
 protected:
  ProfileCacheOnDisk() : file_(home_.path() / "static.ini"), path_(file_.string()), cache_(Access()) {}

  platform::ProfileFileAccess Access() {
    platform::ProfileFileAccess a = platform::SystemProfileFileAccess();
    auto read = a.read;
    a.read = [this, read](const std::string& p) {
      ++reads_;
      return read(p);
    };
    auto now = a.nowNs;
    a.nowNs = [now] { return now() + 3600 * kSecond; };
    return a;
  }
  void Put(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
  }
  // Sets the file's modification time to `seconds` after 1970.
  void SetModified(const std::filesystem::path& file, time_t seconds) {
    const timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
  }
  std::wstring Get() { return cache_.Get(path_, L"dkmr", L"uid").value_or(L"<missing>"); }

  ScratchHome home_;
  std::filesystem::path file_;
  std::string path_;
  ProfileCache cache_;
  int reads_ = 0;
};

TEST_F(ProfileCacheOnDisk, UnchangedFileIsNotReadAgain) {
  Put(file_, "[dkmr]\nuid=111\n");
  for (int i = 0; i < 10; ++i) EXPECT_EQ(Get(), L"111");
  EXPECT_EQ(reads_, 1);
}

TEST_F(ProfileCacheOnDisk, ContentChangedInPlaceWithTheSameSizeIsSeen) {
  Put(file_, "[dkmr]\nuid=111\n");
  SetModified(file_, 1'000'000);
  ASSERT_EQ(Get(), L"111");
  Put(file_, "[dkmr]\nuid=222\n");
  SetModified(file_, 1'000'001);
  EXPECT_EQ(Get(), L"222");
  EXPECT_EQ(reads_, 2);
}

TEST_F(ProfileCacheOnDisk, AFileReplacedByAnotherOfTheSameSizeAndTimeIsSeen) {
  Put(file_, "[dkmr]\nuid=111\n");
  SetModified(file_, 1'000'000);
  ASSERT_EQ(Get(), L"111");
  const std::filesystem::path other = home_.path() / "static.ini.new";
  Put(other, "[dkmr]\nuid=222\n");
  SetModified(other, 1'000'000);
  std::filesystem::rename(other, file_);
  EXPECT_EQ(Get(), L"222");
}

// Through the profile functions, as the program uses them.
TEST(ProfileFunctions, ReadsSeeOwnWritesAndOutsideWritesMadeJustBefore) {
  ScratchHome home;
  const std::filesystem::path file = home.path() / "static.ini";
  const std::wstring path = file.wstring();
  std::ofstream(file, std::ios::binary) << "[dkmr]\nstart=0\n";
  EXPECT_EQ(platform::GetPrivateProfileInt(L"dkmr", L"start", -1, path), 0);
  ASSERT_TRUE(platform::WritePrivateProfileString(L"dkmr", L"start", L"1", path));
  EXPECT_EQ(platform::GetPrivateProfileInt(L"dkmr", L"start", -1, path), 1);
  std::ofstream(file, std::ios::binary | std::ios::trunc) << "[dkmr]\r\nstart=2\r\n";  // same size
  EXPECT_EQ(platform::GetPrivateProfileInt(L"dkmr", L"start", -1, path), 2);
}

// Threads writing keys of one file at the same time: every write lands, none is lost.
TEST(ProfileFunctions, WritesFromSeveralThreadsAllLand) {
  ScratchHome home;
  const std::wstring path = (home.path() / "static.ini").wstring();
  constexpr int kThreads = 4, kKeys = 25;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&path, t] {
      for (int k = 0; k < kKeys; ++k) {
        const std::wstring key = L"t" + std::to_wstring(t) + L"k" + std::to_wstring(k);
        platform::WritePrivateProfileString(L"dkmr", key, std::to_wstring(k), path);
        platform::GetPrivateProfileString(L"dkmr", L"t0k0", L"", path);
      }
    });
  }
  for (std::thread& th : threads) th.join();
  for (int t = 0; t < kThreads; ++t) {
    for (int k = 0; k < kKeys; ++k) {
      const std::wstring key = L"t" + std::to_wstring(t) + L"k" + std::to_wstring(k);
      EXPECT_EQ(platform::GetPrivateProfileInt(L"dkmr", key, -1, path), k) << t << " " << k;
    }
  }
}

}  // namespace
