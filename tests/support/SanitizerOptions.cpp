// Defaults of the address sanitizer for every test program; ASAN_OPTIONS still overrides them.
//
// The web view's engine (a release build of Chromium inside Qt WebEngine) frees some of its own
// objects through a base with a smaller size, which the sized-delete check reports when a page
// goes away. That check is off; our own code meets the same fault at compile time
// (-Wdelete-non-virtual-dtor in -Wall).
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char *__asan_default_options()
{
    return "new_delete_type_mismatch=0";
}
#endif
