// A library that proves it was loaded: its constructor writes the file that
// VK_TEST_LOAD_MARKER names. It also has the entry point of an SQLite
// extension, so that a load that is let through succeeds.
#include <cstdio>
#include <cstdlib>

namespace {

__attribute__((constructor)) void Mark() {
    const char* path = std::getenv("VK_TEST_LOAD_MARKER");
    if (!path || !*path) return;
    if (FILE* f = std::fopen(path, "w")) {
        std::fputs("loaded\n", f);
        std::fclose(f);
    }
}

}  // namespace

extern "C" int sqlite3_extension_init(void*, char**, const void*) { return 0; }
