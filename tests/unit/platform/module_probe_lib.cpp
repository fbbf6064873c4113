// A tiny library for the run-time loading test: one exported function, one hidden.
extern "C" __attribute__((visibility("default"))) int probe_answer() { return 42; }
extern "C" __attribute__((visibility("hidden"))) int probe_hidden() { return 7; }
