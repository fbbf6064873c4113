// Text drawing loads fonts through fontconfig and Pango, which keep their font caches and type
// registrations for the life of the process and never free them. The leak checker would report
// them at exit; these are the libraries' own, not ours.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n"
         "leak:libpango-1.0.so\n"
         "leak:libpangoft2-1.0.so\n"
         "leak:libpangocairo-1.0.so\n"
         "leak:libharfbuzz.so\n"
         "leak:libgobject-2.0.so\n";
}
