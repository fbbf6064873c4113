// skingen: writes every skin PNG of the client into a folder.
// Usage: skingen <output-dir>
#include "skin.h"

#include <cstdio>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output-dir>\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "skingen: cannot create %s: %s\n", dir.c_str(), ec.message().c_str());
        return 1;
    }
    std::printf("skingen -> %s\n", dir.c_str());
    skin::genLauncher(dir);
    skin::genIcon(dir);
    skin::genBossKey(dir);
    skin::genGameWindow(dir);
    skin::genVipMsg(dir);
    return 0;
}
