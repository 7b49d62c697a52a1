// The screen as a process sees it when only ORVEK_SCREEN chose it. Run with "--probe" the
// program asks KRCBL about the screen before anything else and prints the answers; the
// tests start it so, one process per screen size.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "KRCBL.h"

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--probe") == 0) {
        int w = 0, h = 0;
        KB_GetSysMetrics(&w, &h);
        std::printf("%d %d %d %d\n", static_cast<int>(KB_GetCurResolution()), static_cast<int>(KB_IsPortrait()), w, h);
        return 0;
    }
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
