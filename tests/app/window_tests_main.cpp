// The window tests share one application object, made before any test runs.
// Death tests start this program anew and must find it there as well.
//
// The application is started under a name unlike its file's, as through a
// link or a launcher that sets its own, so that the tests see where the
// error dialog's title comes from. Google Test has kept the real arguments
// for starting death tests.
#include "app/application.h"

#include <gtest/gtest.h>

int main(int argc, char* argv[])
{
    testing::InitGoogleTest(&argc, argv);
    // Listing the tests needs no display.
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    char startedAs[] = "started-as-another-name";
    argv[0] = startedAs;
    TApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
