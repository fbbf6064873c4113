/*
 * Gives each test its own temporary folder, made with mkdtemp, and points XDG_CONFIG_HOME at it.
 * The destructor restores the variable's earlier value, or unsets it if it had none, and then
 * deletes the folder with everything in it. The registry store is looked for under that folder.
 */
#pragma once
// A fresh folder for one test that the platform's settings folder points into, removed with
// everything in it afterwards.
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

class ScratchHome {
 public:
  ScratchHome() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "dkmr-store-XXXXXX").string();
    // A failed mkdtemp leaves the path empty.
    path_ = ::mkdtemp(tmpl.data()) ? tmpl : "";
    if (const char* old = std::getenv("XDG_CONFIG_HOME")) old_ = old;
    ::setenv("XDG_CONFIG_HOME", path_.c_str(), 1);
  }
  ~ScratchHome() {
    if (old_) {
      ::setenv("XDG_CONFIG_HOME", old_->c_str(), 1);
    } else {
      ::unsetenv("XDG_CONFIG_HOME");
    }
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  ScratchHome(const ScratchHome&) = delete;
  ScratchHome& operator=(const ScratchHome&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path store() const { return path_ / "dkmr-registry" / "HKEY_CURRENT_USER.reg"; }

 private:
  std::filesystem::path path_;
  std::optional<std::string> old_;
};
