// The offscreen renderer's GL driver (Mesa, loaded by SDL) leaks a few strings at teardown and is
// unloaded before the leak check runs, so its frames have no names: only the engine frame that
// opened the window can be matched, which needs the slow unwinder. Read by the sanitizer
// runtime in the asan build; unused elsewhere.
extern "C" const char* __asan_default_options() {
    return "fast_unwind_on_malloc=0";
}
extern "C" const char* __lsan_default_suppressions() {
    return "leak:eng::SdlRenderer::Open\n";
}
