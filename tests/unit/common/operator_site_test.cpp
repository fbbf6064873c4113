#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "operator_site.h"
#include "report_check.h"
#include "static_files.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

fs::path TempFolder(const std::string& stem) {
  fs::path p = fs::temp_directory_path() / ("dkmr-site-" + stem + "-" + std::to_string(getpid()));
  fs::remove_all(p);
  fs::create_directories(p);
  return p;
}

void WriteFile(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// A site on an ephemeral port, serving in its own thread.
class SiteRunner {
 public:
  explicit SiteRunner(OperatorSite::Options options) : site(std::move(options)) {
    port = site.Bind("127.0.0.1", 0);
    thread = std::thread([this] { site.Run(); });
  }
  ~SiteRunner() {
    site.Stop();
    thread.join();
  }
  httplib::Client Client() const { return httplib::Client("127.0.0.1", port); }
  OperatorSite site;
  int port = 0;
  std::thread thread;
};

// A valid report for `record`, signed with the salt: the record's GBK bytes + salt, digested by
// md5sum.
const char kGoodRecord[] = "dkmr|abc|4|159372|||||00-1A-2B-3C-4D-5E|1700000000";
const char kGoodSignature[] = "79cccc50a4057f8102f9452cac93fadf";

TEST(CheckUsageReport, AcceptsOnlyWellFormedSignedRecords) {
  const std::string good = std::string(kGoodRecord) + "|" + kGoodSignature;
  EXPECT_TRUE(CheckUsageReport(good).verified) << CheckUsageReport(good).reason;
  EXPECT_TRUE(CheckUsageReport("dkmr|用户|4|159372|||||00-1A-2B-3C-4D-5E|1700000000|"
                               "20326e6c262e6bc13cbafc0a98a61328")
                  .verified);

  const std::pair<std::string, const char*> bad[] = {
      {"", "no signature"},
      {kGoodRecord, "signature is not 32 lowercase hexadecimal digits"},
      {std::string(kGoodRecord) + "|79CCCC50A4057F8102F9452CAC93FADF",
       "signature is not 32 lowercase hexadecimal digits"},
      {std::string(kGoodRecord) + "|00000000000000000000000000000000", "signature mismatch"},
      {"dkmr|abc|5|159372|||||00-1A-2B-3C-4D-5E|1700000000|" + std::string(kGoodSignature),
       "signature mismatch"},
      {"dkmr|a|b|4|159372|||||00-1A-2B-3C-4D-5E|1700000000|" + std::string(kGoodSignature),
       "record does not have ten fields"},
      {"dkmr|abc|4|159373|||||00-1A-2B-3C-4D-5E|1700000000|" + std::string(kGoodSignature),
       "wrong platform code"},
      {"dkmr|abc|4|159372||x|||00-1A-2B-3C-4D-5E|1700000000|" + std::string(kGoodSignature),
       "reserved fields are not empty"},
      {"dkmr|abc|4|159372|||||00-1a-2b-3c-4d-5e|1700000000|" + std::string(kGoodSignature),
       "machine address malformed"},
      {"dkmr|abc|4|159372|||||00-1A-2B-3C-4D-5E|99999999999|" + std::string(kGoodSignature),
       "time is not a 32-bit decimal number"},
      {"dkmr|abc|4|159372|||||00-1A-2B-3C-4D-5E|\xff|" + std::string(kGoodSignature),
       "record is not UTF-8"},
  };
  for (const auto& [value, reason] : bad) {
    ReportCheck check = CheckUsageReport(value);
    EXPECT_FALSE(check.verified) << value;
    EXPECT_EQ(check.reason, reason) << value;
  }
}

TEST(QueryValue, FindsAndDecodesTheKey) {
  std::string v;
  EXPECT_TRUE(QueryValue("a=1&log=x%20y|%E4%B8%AD+z&log=second", "log", v));
  EXPECT_EQ(v, "x y|中+z");
  EXPECT_TRUE(QueryValue("log", "log", v));
  EXPECT_EQ(v, "");
  EXPECT_FALSE(QueryValue("logs=1&catalog=2", "log", v));
  EXPECT_EQ(PercentDecode("%4"), "%4");
  EXPECT_EQ(PercentDecode("%zz%41"), "%zzA");
}

TEST(ResolveStatic, MapsPathsOntoTheFolder) {
  const fs::path root = TempFolder("static");
  WriteFile(root / "index.html", "root");
  WriteFile(root / "game/s/wdAccess/index.html", "access");
  WriteFile(root / "img/a.PNG", "png");
  WriteFile(root.parent_path() / "outside.txt", "secret");

  struct Case {
    const char* path;
    StaticKind kind;
    const char* file;  // relative to root
  };
  const Case cases[] = {
      {"/", StaticKind::File, "index.html"},
      {"/game/s/wdAccess/", StaticKind::File, "game/s/wdAccess/index.html"},
      {"/game/s/wdAccess", StaticKind::Folder, ""},
      {"/img/a.PNG", StaticKind::File, "img/a.PNG"},
      {"/img/./a.PNG", StaticKind::File, "img/a.PNG"},
      {"/img/", StaticKind::NotFound, ""},  // a folder without index.html
      {"/nothing.html", StaticKind::NotFound, ""},
      {"/../outside.txt", StaticKind::NotFound, ""},
      {"/img/../../outside.txt", StaticKind::NotFound, ""},
      {"/img\\..\\..\\outside.txt", StaticKind::NotFound, ""},
      {"relative", StaticKind::NotFound, ""},
  };
  for (const Case& c : cases) {
    StaticTarget t = ResolveStatic(root, c.path);
    EXPECT_EQ(t.kind, c.kind) << c.path;
    if (c.kind == StaticKind::File) {
      EXPECT_EQ(t.file, root / c.file) << c.path;
    }
  }
  EXPECT_EQ(ContentTypeFor("a/index.html"), "text/html; charset=utf-8");
  EXPECT_EQ(ContentTypeFor("x.JS"), "application/javascript; charset=utf-8");
  EXPECT_EQ(ContentTypeFor("a.PNG"), "image/png");
  EXPECT_EQ(ContentTypeFor("noext"), "application/octet-stream");
  fs::remove_all(root);
  fs::remove(root.parent_path() / "outside.txt");
}

TEST(OperatorSite, ServesPagesHeartbeatsAndReports) {
  const fs::path root = TempFolder("serve");
  WriteFile(root / "index.html", "<p>首页</p>");
  WriteFile(root / "home/index.html", "home");
  const fs::path log = root.parent_path() / ("dkmr-site-log-" + std::to_string(getpid()) + ".jsonl");
  fs::remove(log);
  {
    SiteRunner runner({root, log, true});
    httplib::Client cli = runner.Client();

    auto page = cli.Get("/");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_EQ(page->body, "<p>首页</p>");
    EXPECT_EQ(page->get_header_value("Content-Type"), "text/html; charset=utf-8");

    auto folder = cli.Get("/home?x=1");
    ASSERT_TRUE(folder);
    EXPECT_EQ(folder->status, 301);
    EXPECT_EQ(folder->get_header_value("Location"), "/home/?x=1");

    auto missing = cli.Get("/pay/");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->status, 404);

    auto beat = cli.Get("/?m=game&c=heartbeat&userid=u1&g_id=g&f_id=f&type=cs");
    ASSERT_TRUE(beat);
    EXPECT_EQ(beat->body, "1");
    auto notBeat = cli.Get("/?m=game&c=heartbeat&userid=u1&g_id=g&f_id=f&type=xx");
    ASSERT_TRUE(notBeat);
    EXPECT_EQ(notBeat->body, "<p>首页</p>");

    auto good = cli.Get(std::string("/receive/dudodavuda?log=") + kGoodRecord + "|" + kGoodSignature);
    ASSERT_TRUE(good);
    auto forged = cli.Get(std::string("/receive/dudodavuda?log=") + kGoodRecord +
                          "|00000000000000000000000000000000");
    ASSERT_TRUE(forged);

    auto reports = runner.site.Reports();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_NE(reports[0].find("\"verified\":true"), std::string::npos) << reports[0];
    EXPECT_NE(reports[1].find("\"verified\":false"), std::string::npos) << reports[1];
    EXPECT_NE(reports[1].find("signature mismatch"), std::string::npos) << reports[1];
    ASSERT_EQ(runner.site.Heartbeats().size(), 1u);
    EXPECT_NE(runner.site.Heartbeats()[0].find("\"userid\":\"u1\""), std::string::npos);

    auto listed = cli.Get("/test/reports");
    ASSERT_TRUE(listed);
    EXPECT_EQ(listed->body, "[" + reports[0] + ",\n" + reports[1] + "]\n");

    // Every page request, with its raw query and the status it got; heartbeats and reports are
    // not pages.
    auto pages = runner.site.Pages();
    const char* const expected[] = {
        R"("path":"/","query":"","status":200})",
        R"("path":"/home","query":"x=1","status":301})",
        R"("path":"/pay/","query":"","status":404})",
        R"("path":"/","query":"m=game&c=heartbeat&userid=u1&g_id=g&f_id=f&type=xx","status":200})",
    };
    ASSERT_EQ(pages.size(), std::size(expected));
    for (std::size_t i = 0; i < pages.size(); ++i) {
      EXPECT_EQ(pages[i].rfind(R"({"kind":"page","received":)", 0), 0u) << pages[i];
      EXPECT_NE(pages[i].find(expected[i]), std::string::npos) << pages[i];
    }
    auto pageList = cli.Get("/test/pages");
    ASSERT_TRUE(pageList);
    EXPECT_EQ(pageList->body.rfind("[" + pages[0] + ",\n", 0), 0u) << pageList->body;
  }
  // The log file holds one line per report and heartbeat, in arrival order.
  std::ifstream in(log);
  std::string line;
  int lines = 0;
  while (std::getline(in, line)) ++lines;
  EXPECT_EQ(lines, 3);
  fs::remove_all(root);
  fs::remove(log);
}

// The program itself: says where it listens, serves, and ends cleanly on SIGTERM.
// A fixed port: a second site is refused while the first one serves on it, and a new site takes it
// at once after the first ended, its served connections still closing.
TEST(OperatorSite, PortIsRefusedWhileServedAndFreeAtOnceAfter) {
  const fs::path root = TempFolder("port");
  WriteFile(root / "index.html", "port root");
  OperatorSite::Options options;
  options.root = root.string();
  int port = 0;
  {
    SiteRunner first(options);
    ASSERT_GT(first.port, 0);
    port = first.port;
    auto page = first.Client().Get("/");
    ASSERT_TRUE(page);
    OperatorSite second(options);
    EXPECT_LT(second.Bind("127.0.0.1", port), 0) << "two sites share one port";
  }
  OperatorSite again(options);
  EXPECT_EQ(again.Bind("127.0.0.1", port), port);
  fs::remove_all(root);
}

TEST(OperatorSiteProgram, StopsCleanlyOnSigterm) {
  const fs::path root = TempFolder("program");
  WriteFile(root / "index.html", "program root");
  int out[2];
  ASSERT_EQ(pipe(out), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  std::string rootArg = root.string();
  const char* argv[] = {OPERATOR_SITE_PROGRAM, "--port", "0", "--root", rootArg.c_str(), "--quiet",
                        nullptr};
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, OPERATOR_SITE_PROGRAM, &actions, nullptr,
                        const_cast<char* const*>(argv), environ),
            0);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  FILE* stream = fdopen(out[0], "r");
  char line[256] = {};
  ASSERT_TRUE(std::fgets(line, sizeof line, stream));
  std::string first = line;
  ASSERT_EQ(first.rfind("listening on http://127.0.0.1:", 0), 0u) << first;
  int port = std::stoi(first.substr(first.rfind(':') + 1));

  httplib::Client cli("127.0.0.1", port);
  auto page = cli.Get("/");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->body, "program root");

  kill(pid, SIGTERM);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  std::fclose(stream);
  fs::remove_all(root);
}

}  // namespace
