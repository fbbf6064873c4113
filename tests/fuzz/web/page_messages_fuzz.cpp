// The messages between the page's process and the program, as either side reads them: any bytes
// as a serialised message of any of the three kinds (or of any type at all) must be refused or
// read; a message read on the program side runs through the script bridge like a real page call;
// a profile read on the page side drives the page side's own answers; and whatever is read is
// written back to the same thing.
#include <glib.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/browser_backend.h"
#include "gtk/page_calls.h"
#include "gtk/webext/page_messages.h"
#include "gtk/webext/sync_answer.h"
#include "platform/text.h"
#include "web/js_dispatch.h"

using namespace platform;

namespace {

class Sink : public IJSDispatch {
 public:
  void OpenGame(std::wstring p) override { last = p; }
  void ShowIM(std::wstring p) override { last = p; }
  void openPay(std::wstring p) override { last = p; }
  std::wstring last;
};

// The control's side of a page call, reduced to what the program does with it: the bridge's
// GetIDsOfNames and Invoke.
class BridgeEvents final : public BrowserViewEvents {
 public:
  explicit BridgeEvents(IDispatch* bridge) : bridge_(bridge) {}
  bool OnBeforeNavigate(const std::wstring&) override { return true; }
  bool OnNewWindow(const std::wstring&, const std::wstring&) override { return false; }
  void OnNavigateComplete(const std::wstring&) override {}
  void OnDocumentComplete(const std::wstring&, DocumentKind) override {}
  void OnNavigateError(const std::wstring&, int) override {}
  void OnTitleChange(const std::wstring&) override {}
  bool OnWindowClosing() override { return false; }
  bool ContextMenuAllowed() override { return false; }
  DWORD HostFlags() override { return 0; }
  bool HasExternal() override { return true; }
  bool Silent() override { return true; }
  HRESULT CallExternal(const std::wstring& name, std::vector<VARIANT>& args, VARIANT* result) override {
    std::wstring copy = name;
    LPOLESTR names[1] = {copy.data()};
    DISPID id = DISPID_UNKNOWN;
    HRESULT hr = bridge_->GetIDsOfNames(IID_NULL, names, 1, 0, &id);
    if (FAILED(hr)) return hr;
    std::vector<VARIANT> lastFirst(args.rbegin(), args.rend());
    DISPPARAMS params{lastFirst.empty() ? nullptr : lastFirst.data(), nullptr, static_cast<UINT>(lastFirst.size()), 0};
    return bridge_->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &params, result, nullptr, nullptr);
  }

 private:
  IDispatch* bridge_;
};

bool SameProfile(const webext::PageProfile& a, const webext::PageProfile& b) {
  if (a.hasExternal != b.hasExternal || a.methods != b.methods || a.answers.size() != b.answers.size()) return false;
  for (size_t i = 0; i < a.answers.size(); ++i) {
    if (a.answers[i].method != b.answers[i].method || a.answers[i].keyword != b.answers[i].keyword ||
        a.answers[i].answer != b.answers[i].answer)
      return false;
  }
  return true;
}

bool SameCall(const webext::PageCall& a, const webext::PageCall& b) {
  if (a.method != b.method || a.args.size() != b.args.size()) return false;
  for (size_t i = 0; i < a.args.size(); ++i) {
    const auto &x = a.args[i], &y = b.args[i];
    if (x.kind != y.kind || x.text != y.text || x.integer != y.integer || x.boolean != y.boolean) return false;
    if (x.kind == webext::ScriptValueKind::Number && !(x.number == y.number || (x.number != x.number && y.number != y.number)))
      return false;
  }
  return true;
}

template <class Decode, class Encode, class Same>
void Roundtrip(GVariant* v, Decode decode, Encode encode, Same same) {
  auto first = decode(v);
  if (!first) return;
  GVariant* again = g_variant_ref_sink(encode(*first));
  auto second = decode(again);
  g_variant_unref(again);
  if (!second || !same(*first, *second)) abort();
}

// Everything either side does with one message.
void ReadBothSides(GVariant* v) {
  // Program side: a page call runs through the bridge.
  Sink sink;
  CJSDispatch bridge(&sink);
  BridgeEvents events(&bridge);
  gtk::RunPageCall(v, events);
  Roundtrip(v, webext::DecodeCall, webext::EncodeCall, SameCall);

  // Page side: a profile, and the page's own answers to the call's arguments under it.
  Roundtrip(v, webext::DecodeHost, webext::EncodeHost, SameProfile);
  Roundtrip(v, webext::DecodeInit, webext::EncodeInit, SameProfile);
  if (auto profile = webext::DecodeHost(v)) {
    std::vector<webext::ScriptArg> args;
    for (const auto& m : profile->methods) args.emplace_back(m);
    for (const auto& m : profile->methods) {
      webext::ResolveMethod(profile->methods, m);
      webext::AnswerInPage(profile->answers, m, args);
    }
  }
}

const char* const kTypes[] = {webext::kCallSignature, webext::kHostSignature, webext::kInitSignature, "v"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const GVariantType* type = G_VARIANT_TYPE(kTypes[data[0] % 4]);
  // The serialised bytes must be kept alive and aligned for GVariant: copy them.
  GBytes* bytes = g_bytes_new(data + 1, size - 1);
  GVariant* v = g_variant_ref_sink(g_variant_new_from_bytes(type, bytes, FALSE));
  g_bytes_unref(bytes);
  if (g_variant_is_of_type(v, G_VARIANT_TYPE_VARIANT)) {
    GVariant* inner = g_variant_get_variant(v);
    ReadBothSides(inner);
    g_variant_unref(inner);
  } else {
    ReadBothSides(v);
  }
  g_variant_unref(v);
  return 0;
}
