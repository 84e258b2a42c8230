# Helpers shared by every folder of the project.

set(QRX_WARNINGS -Wall -Wextra)

# Adds every direct sub-folder of DIR that has a CMakeLists.txt, in name order.
function(qrx_add_subdirectories dir)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}/${dir}
       ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/${child}/CMakeLists.txt)
      add_subdirectory(${dir}/${child})
    endif()
  endforeach()
endfunction()

function(qrx_warnings target)
  target_compile_options(${target} PRIVATE ${QRX_WARNINGS})
endfunction()

# Sources of a folder: every .cpp/.h/.ui/.qrc directly in it (not tests/ or
# benchmarks/), so that adding a class needs no CMake edit.
function(qrx_glob_sources out dir)
  file(GLOB found CONFIGURE_DEPENDS
       ${dir}/*.cpp ${dir}/*.c ${dir}/*.h ${dir}/*.ui ${dir}/*.qrc)
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# A Qt area library of QRX: qrx_add_area(kvl_core DIRS . logging LIBS ...)
function(qrx_add_area name)
  cmake_parse_arguments(A "" "" "DIRS;LIBS" ${ARGN})
  set(srcs)
  foreach(d IN LISTS A_DIRS)
    qrx_glob_sources(s ${CMAKE_CURRENT_SOURCE_DIR}/${d})
    list(APPEND srcs ${s})
  endforeach()
  add_library(${name} STATIC ${srcs})
  set_target_properties(${name} PROPERTIES AUTOMOC ON AUTOUIC ON AUTORCC ON)
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${A_LIBS})
  qrx_warnings(${name})
endfunction()

# A GoogleTest program registered with ctest, one ctest entry per test.
#   qrx_add_gtest(name SOURCES a_test.cpp ... LIBS lib ... [QT])
# QT: the program's main builds a QApplication on the offscreen platform.
# Every test runs in the C locale, with a private HOME so settings files of
# the person running the tests are never touched.
function(qrx_add_gtest name)
  if(NOT QRX_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "QT" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  set_target_properties(${name} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests AUTOMOC ON AUTOUIC ON AUTORCC ON)
  if(T_QT)
    target_link_libraries(${name} PRIVATE qrx_test_main_qt)
  else()
    target_link_libraries(${name} PRIVATE qrx_test_main)
  endif()
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock)
  qrx_warnings(${name})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES
      TIMEOUT ${T_TIMEOUT}
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C;LANG=C;QRX_BIN_DIR=${CMAKE_BINARY_DIR}/bin;QRX_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
endfunction()

# A Google Benchmark program: built, not run by ctest.
function(qrx_add_benchmark name)
  if(NOT QRX_BUILD_BENCHMARKS)
    return()
  endif()
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  set_target_properties(${name} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/benchmarks AUTOMOC ON)
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark benchmark::benchmark_main)
  qrx_warnings(${name})
endfunction()

# A shared library deliverable of its own (lib<Name>.so in build/bin), found
# beside the program.
function(qrx_add_shared_library name)
  cmake_parse_arguments(L "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} SHARED ${L_SOURCES})
  set_target_properties(${name} PROPERTIES
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  target_link_libraries(${name} PRIVATE ${L_LIBS})
  qrx_warnings(${name})
endfunction()
