# The test and companion dependencies of a cross build, from the build
# machine's Debian packages and without any download:
# - GoogleTest is compiled from Debian's sources (/usr/src/googletest) with
#   the cross compiler;
# - CLI11, nlohmann-json and Boost (its header-only libraries, such as
#   Boost.Math) are used as they are, from a folder that shows only their
#   headers (adding all of /usr/include would put the build machine's C
#   library in front of Windows').
# Each gets a package redirect, so the ordinary find_package calls in the
# project's folders find these targets.
set(SAMMELBILDER_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH
    "GoogleTest's sources, compiled for the target system")

set(_redirects ${CMAKE_FIND_PACKAGE_REDIRECTS_DIR})

if(BUILD_TESTING)
    if(NOT EXISTS ${SAMMELBILDER_GOOGLETEST_SOURCE}/CMakeLists.txt)
        message(FATAL_ERROR "GoogleTest's sources are missing: apt-get install googletest")
    endif()
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
    add_subdirectory(${SAMMELBILDER_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
    foreach(_target gtest gtest_main gmock gmock_main)
        if(NOT TARGET GTest::${_target})
            add_library(GTest::${_target} ALIAS ${_target})
        endif()
    endforeach()
    file(WRITE ${_redirects}/gtest-config.cmake "# GTest::* are built from source in this tree.\n")
endif()

set(_headers ${CMAKE_BINARY_DIR}/header-only)
file(MAKE_DIRECTORY ${_headers})
# Per package: its name for find_package, its target, its folder in
# /usr/include, and where Debian keeps the version file that states its
# version (a pattern: Boost's folder names the version).
foreach(_package IN ITEMS
        "CLI11|CLI11::CLI11|CLI|/usr/share/cmake/CLI11/CLI11ConfigVersion.cmake"
        "nlohmann_json|nlohmann_json::nlohmann_json|nlohmann|/usr/share/cmake/nlohmann_json/nlohmann_jsonConfigVersion.cmake"
        "Boost|Boost::headers|boost|/usr/lib/*/cmake/Boost-*/BoostConfigVersion.cmake")
    string(REPLACE "|" ";" _parts "${_package}")
    list(GET _parts 0 _name)
    list(GET _parts 1 _target)
    list(GET _parts 2 _folder)
    list(GET _parts 3 _version_pattern)
    if(NOT EXISTS /usr/include/${_folder})
        message(FATAL_ERROR "/usr/include/${_folder} is missing: install ${_name}'s Debian package")
    endif()
    file(GLOB _version_file ${_version_pattern})
    list(LENGTH _version_file _version_files)
    if(NOT _version_files EQUAL 1)
        message(FATAL_ERROR "${_version_pattern}: expected one version file of ${_name}, found ${_version_files}")
    endif()
    file(CREATE_LINK /usr/include/${_folder} ${_headers}/${_folder} SYMBOLIC)
    add_library(${_target} INTERFACE IMPORTED GLOBAL)
    set_target_properties(${_target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${_headers})
    string(TOLOWER ${_name} _lower)
    file(WRITE ${_redirects}/${_lower}-config.cmake "# ${_target} is defined in this tree.\n")
    # The version is Debian's, as its package states it.
    file(WRITE ${_redirects}/${_lower}-config-version.cmake "include(${_version_file})\n")
endforeach()
