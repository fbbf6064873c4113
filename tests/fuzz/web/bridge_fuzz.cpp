// The script bridge with hostile page calls: any argument count, types and texts go through
// GetIDsOfNames and Invoke; the OpenGame payload split must keep its fields; and the page side's
// own answers must agree with the bridge.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "gtk/webext/sync_answer.h"
#include "platform/browser.h"
#include "platform/text.h"
#include "web/bridge_protocol.h"
#include "web/js_dispatch.h"
#include "web/open_game.h"

using namespace platform;

namespace {

// Checks the OpenGame split against the raw payload by counting its bars and rejoining the fields.
// With three or more bars everything after the second bar must stay in caption: "a|b|c|d" has to
// give gameUrl "a", second "b" and caption "c|d" for the rejoined text to equal the payload.
class Sink : public IJSDispatch {
 public:
  std::wstring lastPayload;
  void OpenGame(std::wstring p) override {
    OpenGameFields f = SplitOpenGamePayload(p);
    size_t bars = 0;
    for (wchar_t c : p) bars += c == L'|';
    if (f.gameUrl.find(L'|') != std::wstring::npos || f.second.find(L'|') != std::wstring::npos) abort();
    std::wstring joined = bars == 0 ? f.gameUrl : bars == 1 ? f.gameUrl + L"|" + f.caption
                                                            : f.gameUrl + L"|" + f.second + L"|" + f.caption;
    // The second field may be filled only when there are two or more bars, and the caption only
    // when there is at least one.
    if ((bars < 2 && !f.second.empty()) || (bars == 0 && !f.caption.empty()) || joined != p) abort();
    lastPayload = p;
  }
  void ShowIM(std::wstring p) override { lastPayload = p; }
  void openPay(std::wstring p) override { lastPayload = p; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  // Up to four arguments. Each argument takes two bits of data[1], and i % 4 keeps the shift
  // inside that one byte.
  const unsigned count = data[0] % 5;
  const uint8_t types = data[1];
  std::string rest(reinterpret_cast<const char*>(data + 2), size - 2);
  std::vector<std::string> texts;
  size_t start = 0;
  // Splits the rest into count + 1 NUL-separated pieces, and pieces past the end come out empty.
  // With rest "Open\0x" and count 2 the pieces are "Open", "x" and "": start becomes 7, which is
  // past the size of 6.
  for (unsigned i = 0; i <= count; ++i) {
    size_t end = rest.find('\0', start);
    if (end == std::string::npos) end = rest.size();
    texts.push_back(start <= rest.size() ? rest.substr(start, end - start) : std::string());
    start = end + 1;
  }
  // texts[0] is the method name, the others the arguments in script order.
  std::vector<VARIANT> lastFirst;
  std::vector<webext::ScriptArg> pageArgs;
  // Sized before the loop so the vector never reallocates, which keeps the pvarVal pointers into
  // it valid.
  std::vector<VARIANT> boxes(count);
  for (unsigned i = 0; i < count; ++i) {
    VARIANT v;
    // Kinds 0 and 1 give a string, 2 gives an integer (the text's length) that the page sees as no
    // value, and 3 gives a by-reference variant pointing into boxes.
    switch ((types >> (2 * (i % 4))) & 3) {
      case 0:
      case 1:
        v = BstrVariant(Utf8ToWide(texts[i + 1]));
        // The page argument is read back from the BSTR, so both sides see the same text after the
        // wide round trip.
        pageArgs.emplace_back(WideToUtf8(BstrText(v.bstrVal)));
        break;
      case 2:
        v.vt = VT_I4;
        v.lVal = static_cast<LONG>(texts[i + 1].size());
        pageArgs.emplace_back(std::nullopt);
        break;
      default:
        boxes[i] = BstrVariant(Utf8ToWide(texts[i + 1]));
        v.vt = VT_BYREF | VT_VARIANT;
        v.pvarVal = &boxes[i];
        pageArgs.emplace_back(WideToUtf8(BstrText(boxes[i].bstrVal)));
        break;
    }
    // Inserting at the front reverses the order, because DISPPARAMS lists arguments last-first.
    lastFirst.insert(lastFirst.begin(), v);
  }

  Sink sink;
  CJSDispatch bridge(&sink);
  std::wstring name = Utf8ToWide(texts[0]);
  LPOLESTR names[1] = {name.data()};
  // Names the bridge does not know are invoked under DISPID_WD_JAPI.
  DISPID id = DISPID_WD_JAPI;
  bool known = bridge.GetIDsOfNames(IID_NULL, names, 1, 0, &id) == S_OK;
  // No argument array is passed when there are no arguments.
  DISPPARAMS params{lastFirst.empty() ? nullptr : lastFirst.data(), nullptr, count, 0};
  VARIANT result;
  HRESULT hr = bridge.Invoke(known ? id : DISPID_WD_JAPI, IID_NULL, 0, DISPATCH_METHOD, &params, &result, nullptr, nullptr);
  std::optional<std::string> bridgeAnswer;
  if (hr == S_OK && result.vt == VT_BSTR) bridgeAnswer = WideToUtf8(BstrText(result.bstrVal));
  VariantClear(&result);

  // The page side answers only what the bridge would have answered for WD_JAPI.
  ExternalScriptProfile profile = GetExternalScriptProfile();
  std::vector<webext::SyncAnswer> answers;
  for (const auto& a : profile.answers) answers.push_back({WideToUtf8(a.method), WideToUtf8(a.keyword), WideToUtf8(a.answer)});
  // The check applies only when the call reaches WD_JAPI. A page answer, when there is one, must
  // equal the bridge's BSTR answer.
  if (!known || id == DISPID_WD_JAPI) {
    std::optional<std::string> page = webext::AnswerInPage(answers, "WD_JAPI", pageArgs);
    if (page && page != bridgeAnswer) abort();
  }

  // VariantClear does not free what a VT_BYREF variant points to, so the boxed BSTRs are freed
  // through boxes.
  for (auto& v : lastFirst) VariantClear(&v);
  for (auto& v : boxes) VariantClear(&v);
  return 0;
}
