// Compiled at configure time in both forms: with the system's calling convention on every method
// (must build) and with it left off one override (must not build in a 32-bit tree, where a COM
// method called through the system's table with the wrong convention corrupts the stack).
#include <windows.h>
#include <unknwn.h>

struct Probe : IUnknown {
  HRESULT QUERY_CONVENTION QueryInterface(REFIID, void** out) override {
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
};

int main() {
  Probe probe;
  return static_cast<int>(probe.AddRef()) - 1;
}
