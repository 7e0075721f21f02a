# Helpers shared by every folder's CMakeLists.

set(QUORVEL_WARNINGS -Wall -Wextra -Wno-unused-parameter)
# A warning fails the build, so none piles up unseen. GCC 12's string-copy bounds
# checks misfire inside libstdc++'s own std::string at -O2, so
# those two stay warnings.
option(QUORVEL_WARNINGS_AS_ERRORS "Treat compiler warnings as errors" ON)
if(QUORVEL_WARNINGS_AS_ERRORS)
  list(APPEND QUORVEL_WARNINGS -Werror -Wno-error=stringop-overflow -Wno-error=array-bounds)
endif()

# A subsystem library: quorvel_library(<target> SOURCES ... LIBS ...)
function(quorvel_library target)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${target} STATIC ${ARG_SOURCES})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
  target_compile_options(${target} PRIVATE ${QUORVEL_WARNINGS})
  target_link_libraries(${target} PUBLIC ${ARG_LIBS})
endfunction()

# Qt headers dominate compile time; every Qt-using target shares one precompiled header.
function(quorvel_use_qt_pch target)
  target_precompile_headers(${target} PRIVATE
    <QtCore/QtCore> <QtGui/QtGui> <QtWidgets/QtWidgets> <string> <vector> <functional>)
endfunction()

# One GoogleTest executable per subsystem, listed in CTest without running it at build time
# and labelled with its own name, so a run can pick executables (`ctest -L link_tests`).
# The test main finds the program folder (the shipped files) itself.
# NO_SAMPLES: the tests read no simulation sample file, so building them need not
# build the sample generator and the window libraries it links.
function(quorvel_test target)
  cmake_parse_arguments(ARG "NO_SAMPLES" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_compile_options(${target} PRIVATE ${QUORVEL_WARNINGS})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  # Simulation mode tests read the sample files in the program folder.
  if(TARGET quorvel_samples AND NOT ARG_NO_SAMPLES)
    add_dependencies(${target} quorvel_samples)
  endif()
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS ${target}
    TIMEOUT 300)
endfunction()
include(GoogleTest)
