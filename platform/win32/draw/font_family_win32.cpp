// Font families by platform name. A family that is not installed (Wine ships none of the Chinese
// system fonts) is replaced by the first installed family of the same role.
#include <map>
#include <mutex>
#include <vector>

#include "platform/draw.h"
#include "win32/draw/draw_internal.h"
#include "win32/draw/font_roles.h"
#include "win32/win32_sdk.h"
#include <gdiplus.h>

namespace platform {
namespace draw {

const std::vector<std::wstring>& StandIns(const std::wstring& name) {
  // The CJK sans role (the UI font), the CJK serif role (the classic text font), Latin sans.
  static const std::vector<std::wstring> kCjkSans = {L"Microsoft YaHei", L"微软雅黑", L"Noto Sans CJK SC",
                                                     L"Source Han Sans SC", L"WenQuanYi Micro Hei", L"SimHei",
                                                     L"黑体", L"Droid Sans Fallback"};
  static const std::vector<std::wstring> kCjkSerif = {L"SimSun", L"宋体", L"NSimSun", L"Noto Serif CJK SC",
                                                      L"Source Han Serif SC", L"AR PL UMing CN"};
  // Liberation Sans has Arial's widths; DejaVu's condensed cut comes close to them (texts sized
  // for Arial still fit).
  static const std::vector<std::wstring> kLatinSans = {L"Arial", L"Liberation Sans", L"DejaVu Sans Condensed",
                                                       L"DejaVu Sans", L"Tahoma"};
  static const std::vector<std::wstring> kDialog = {L"Tahoma", L"Microsoft Sans Serif", L"DejaVu Sans"};
  static const std::vector<std::wstring> kNone;
  if (name == L"微软雅黑" || name == L"Microsoft YaHei") return kCjkSans;
  if (name == L"宋体" || name == L"SimSun" || name == L"新宋体" || name == L"NSimSun") return kCjkSerif;
  if (name == L"Arial") return kLatinSans;
  if (name == L"MS Shell Dlg" || name == L"MS Shell Dlg 2") return kDialog;
  return kNone;
}

bool FamilyInstalled(const std::wstring& family) {
  if (family.empty() || !EnsureGdiplus()) return false;
  Gdiplus::FontFamily probe(family.c_str());
  return probe.GetLastStatus() == Gdiplus::Ok && probe.IsAvailable();
}

std::pair<std::wstring, bool> ResolveFamily(const std::wstring& name) {
  static std::mutex m;
  static std::map<std::wstring, std::pair<std::wstring, bool>> cache;
  std::lock_guard lock(m);
  auto it = cache.find(name);
  if (it != cache.end()) return it->second;
  std::pair<std::wstring, bool> result{name, false};
  if (FamilyInstalled(name)) {
    result = {name, true};
  } else {
    const auto& standIns = StandIns(name);
    for (const std::wstring& candidate : standIns) {
      if (FamilyInstalled(candidate)) {
        result = {candidate, true};
        break;
      }
    }
    // A serif CJK face missing everywhere: the sans one still shows the characters.
    if (!result.second && &standIns == &StandIns(L"宋体")) {
      for (const std::wstring& candidate : StandIns(L"微软雅黑")) {
        if (FamilyInstalled(candidate)) {
          result = {candidate, true};
          break;
        }
      }
    }
  }
  cache.emplace(name, result);
  return result;
}

}  // namespace draw

FontFamily::FontFamily(std::wstring name) : name_(std::move(name)) {
  auto [resolved, ok] = draw::ResolveFamily(name_);
  resolved_ = draw::Utf8FromWide(resolved);
  available_ = ok;
}

Font::Font(const FontFamily& family, float pixelSize, FontStyle style)
    : family_(family), size_(pixelSize), style_(style) {}

}  // namespace platform
