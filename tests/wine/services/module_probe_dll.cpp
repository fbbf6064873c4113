// A tiny library for the run-time loading test: one exported function, one that stays inside.
extern "C" __declspec(dllexport) int probe_answer() { return 42; }
extern "C" int probe_hidden() { return 7; }
