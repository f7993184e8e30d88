#include <cstdio>

// The administration program; its start-up comes with its main window.
int main() {
    std::fprintf(stderr, "QbServer: not built yet\n");
    return 1;
}
