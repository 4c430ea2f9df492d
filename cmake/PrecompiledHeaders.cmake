# Precompiled headers for the targets with many files: the heavy outside
# headers that most of their files include (Qt, GoogleTest, CLI11,
# nlohmann/json, the standard library) are parsed once per target instead of
# once per file, which roughly halves the time of a build from scratch.
#
# Only outside headers go in, never the project's own, so what a file means
# never depends on them. SAMMELBILDER_PRECOMPILED_HEADERS=OFF builds without
# them, which shows whether every file still includes what it uses.
option(SAMMELBILDER_PRECOMPILED_HEADERS "Precompile the heavy outside headers of the larger targets" ON)

set(sammelbilder_pch_std
    <algorithm> <cstdint> <functional> <map> <memory> <optional> <string> <string_view> <vector>)
set(sammelbilder_pch_gtest <gtest/gtest.h>)
set(sammelbilder_pch_qt
    <QApplication> <QObject> <QString> <QWidget> <QPointer> <QTimer> <QLabel> <QLineEdit>
    <QPushButton> <QMessageBox> <QPlainTextEdit> <QPainter> <QBoxLayout> <QGridLayout>)
set(sammelbilder_pch_charts <QChart> <QChartView> <QValueAxis> <QLineSeries> <QAreaSeries>)

# Adds the header sets named (std, gtest, qt, charts, qtest, cli) to TARGET,
# if it exists in this build.
function(sammelbilder_precompile target)
    if(NOT SAMMELBILDER_PRECOMPILED_HEADERS OR NOT TARGET ${target})
        return()
    endif()
    set(headers)
    foreach(set_name IN LISTS ARGN)
        if(set_name STREQUAL "qtest")
            list(APPEND headers <QTest>)
        elseif(set_name STREQUAL "cli")
            list(APPEND headers <CLI/CLI.hpp> <nlohmann/json.hpp>)
        else()
            list(APPEND headers ${sammelbilder_pch_${set_name}})
        endif()
    endforeach()
    target_precompile_headers(${target} PRIVATE ${headers})
endfunction()

# The targets that gain: libraries and test programs of many files each.
function(sammelbilder_precompile_targets)
    foreach(target IN ITEMS sammelbilder_window sammelbilder_planner_window sammelbilder_collection_window)
        sammelbilder_precompile(${target} std qt charts)
    endforeach()
    sammelbilder_precompile(sammelbilder_cli_lib std cli)
    foreach(target IN ITEMS sammelbilder_core_tests sammelbilder_cli_tests sammelbilder_plan_tests
            sammelbilder_collection_tests sammelbilder_swapmeet_tests sammelbilder_forecast_tests
            sammelbilder_store_tests)
        sammelbilder_precompile(${target} std gtest)
    endforeach()
    foreach(target IN ITEMS sammelbilder_window_tests sammelbilder_planner_tests
            sammelbilder_collection_window_tests)
        sammelbilder_precompile(${target} std gtest qt charts qtest)
    endforeach()
endfunction()
