// The window tests share one application object, made before any test runs.
// Death tests start this program anew and must find it there as well.
#include "app/application.h"

#include <gtest/gtest.h>

int main(int argc, char* argv[])
{
    testing::InitGoogleTest(&argc, argv);
    // Listing the tests needs no display.
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
