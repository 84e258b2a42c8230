# Helpers shared by every folder of the project.

set(QRX_WARNINGS -Wall -Wextra)

# Adds every direct sub-folder of DIR that has a CMakeLists.txt, in name order.
function(qrx_add_subdirectories dir)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}/${dir}
       ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*)
  list(SORT children)
  # A new sub-folder makes CMake configure again (the folder's time changes).
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir})
  foreach(child IN LISTS children)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/${child}/CMakeLists.txt)
      add_subdirectory(${dir}/${child})
    endif()
  endforeach()
endfunction()

function(qrx_warnings target)
  target_compile_options(${target} PRIVATE ${QRX_WARNINGS})
endfunction()

# Sources of a library folder: every .cpp/.c/.h/.ui/.qrc below it, sub-folders
# included, except tests (*_test.cpp, tests/), benchmarks (*_bench.cpp,
# benchmarks/) and programs run at build time (tools/), so that adding a
# class or a sub-folder needs no CMake edit.
function(qrx_glob_sources out dir)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS
       ${dir}/*.cpp ${dir}/*.c ${dir}/*.h ${dir}/*.ui ${dir}/*.qrc)
  list(FILTER found EXCLUDE REGEX "(/tests/|/benchmarks/|/tools/|_test\\.cpp$|_bench\\.cpp$)")
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# Tests and benchmarks of a folder: every *_test.cpp / *_bench.cpp below it.
function(qrx_glob_tests out dir)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/*_test.cpp)
  set(${out} ${found} PARENT_SCOPE)
endfunction()
function(qrx_glob_benchmarks out dir)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/*_bench.cpp)
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# A Qt area library of QRX with its test program (<name>_tests, offscreen)
# and its benchmark program (<name>_benchmarks):
#   qrx_add_area(kvl_core [WIDGET_FREE] LIBS ... [TEST_LIBS ...])
# A sub-folder with a CMakeLists.txt of its own is an area of its own and
# not part of this one. The area takes the layer QRX_AREA_LAYER of the
# folder list that adds it (qt-la-app/KVL/CMakeLists.txt); WIDGET_FREE
# areas may not link Qt Widgets, not even through another library
# (qrx_check_area_rules).
function(qrx_add_area name)
  cmake_parse_arguments(A "WIDGET_FREE" "" "LIBS;TEST_LIBS" ${ARGN})
  qrx_glob_sources(srcs ${CMAKE_CURRENT_SOURCE_DIR})
  qrx_glob_tests(tests ${CMAKE_CURRENT_SOURCE_DIR})
  qrx_glob_benchmarks(benches ${CMAKE_CURRENT_SOURCE_DIR})
  file(GLOB_RECURSE nested LIST_DIRECTORIES false CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  foreach(own IN LISTS nested)
    get_filename_component(own_dir ${own} DIRECTORY)
    foreach(list_name srcs tests benches)
      list(FILTER ${list_name} EXCLUDE REGEX "^${own_dir}/")
    endforeach()
  endforeach()
  if(NOT srcs)
    return()
  endif()
  add_library(${name} STATIC ${srcs})
  set_property(GLOBAL APPEND PROPERTY QRX_AREAS ${name})
  set_target_properties(${name} PROPERTIES AUTOMOC ON AUTOUIC ON AUTORCC ON
    QRX_LAYER "${QRX_AREA_LAYER}" QRX_WIDGET_FREE "${A_WIDGET_FREE}")
  # Includes name their area ("la/waveform/WaveformArea.h"), so the one
  # include root of every area is the KVL folder.
  target_include_directories(${name} PUBLIC ${QRX_KVL_DIR})
  target_link_libraries(${name} PUBLIC ${A_LIBS})
  qrx_warnings(${name})
  if(tests)
    qrx_add_gtest(${name}_tests QT SOURCES ${tests} LIBS ${name} qrx_testsupport ${A_TEST_LIBS})
  endif()
  if(benches)
    qrx_add_benchmark(${name}_benchmarks SOURCES ${benches} LIBS ${name})
  endif()
endfunction()

# The libraries a target links, directly (LINK_LIBRARIES) and through its
# interface, with the generator expressions of our CMake files resolved to
# the target they name.
function(qrx_linked_libraries out target)
  get_target_property(type ${target} TYPE)
  set(found)
  if(NOT type STREQUAL "INTERFACE_LIBRARY")
    get_target_property(direct ${target} LINK_LIBRARIES)
    if(direct)
      list(APPEND found ${direct})
    endif()
  endif()
  get_target_property(iface ${target} INTERFACE_LINK_LIBRARIES)
  if(iface)
    list(APPEND found ${iface})
  endif()
  set(result)
  foreach(item IN LISTS found)
    string(REGEX REPLACE "^\\$<(TARGET_NAME_IF_EXISTS|LINK_ONLY):([^>]+)>$" "\\2" item "${item}")
    if(item MATCHES "^\\$<" OR NOT TARGET ${item})
      continue()
    endif()
    get_target_property(aliased ${item} ALIASED_TARGET)
    if(aliased)
      set(item ${aliased})
    endif()
    list(APPEND result ${item})
  endforeach()
  list(REMOVE_DUPLICATES result)
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# The rules of the areas, checked once every area exists; a breach stops
# the configuration:
# - an area links only areas of lower layers (core < widgets < device,
#   decode, trigger < pages < la, pa, ... < the program);
# - a WIDGET_FREE area reaches no Qt Widgets through any library it links.
function(qrx_check_area_rules)
  get_property(areas GLOBAL PROPERTY QRX_AREAS)
  foreach(area IN LISTS areas)
    get_target_property(layer ${area} QRX_LAYER)
    qrx_linked_libraries(direct ${area})
    foreach(dep IN LISTS direct)
      if(dep IN_LIST areas)
        get_target_property(dep_layer ${dep} QRX_LAYER)
        if(NOT dep_layer LESS layer)
          message(FATAL_ERROR "${area} (layer ${layer}) links ${dep} (layer ${dep_layer}): "
                              "an area may use only areas of lower layers")
        endif()
      endif()
    endforeach()
    get_target_property(widget_free ${area} QRX_WIDGET_FREE)
    if(NOT widget_free)
      continue()
    endif()
    set(seen)
    set(pending ${area})
    while(pending)
      list(POP_FRONT pending current)
      if(current IN_LIST seen)
        continue()
      endif()
      list(APPEND seen ${current})
      if(current STREQUAL "Qt5::Widgets" OR current STREQUAL "Qt5::Test")
        message(FATAL_ERROR "${area} must not link Qt Widgets, but reaches ${current} "
                            "(through: ${seen})")
      endif()
      qrx_linked_libraries(next ${current})
      list(APPEND pending ${next})
    endwhile()
  endforeach()
endfunction()

# A device library deliverable (lib<Name>.so in build/bin, hidden symbols,
# exports marked in its chief header), or with STATIC a static library of
# our own. Its sources are also an object library <Name>_objects, which its
# test program (<Name>_tests) links so tests reach the internals.
#   qrx_add_device_library(ZqUSBMng64 LIBS ... [TEST_LIBS ...])
function(qrx_add_device_library name)
  cmake_parse_arguments(D "STATIC" "" "LIBS;TEST_LIBS" ${ARGN})
  qrx_glob_sources(srcs ${CMAKE_CURRENT_SOURCE_DIR})
  if(NOT srcs)
    return()
  endif()
  add_library(${name}_objects OBJECT ${srcs})
  set_target_properties(${name}_objects PROPERTIES
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  target_include_directories(${name}_objects PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name}_objects PUBLIC ${D_LIBS})
  qrx_warnings(${name}_objects)
  if(D_STATIC)
    add_library(${name} STATIC $<TARGET_OBJECTS:${name}_objects>)
  else()
    add_library(${name} SHARED $<TARGET_OBJECTS:${name}_objects>)
  endif()
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${D_LIBS})
  qrx_glob_tests(tests ${CMAKE_CURRENT_SOURCE_DIR})
  if(tests)
    qrx_add_gtest(${name}_tests SOURCES ${tests} LIBS ${name}_objects qrx_testsupport ${D_TEST_LIBS})
  endif()
  qrx_glob_benchmarks(benches ${CMAKE_CURRENT_SOURCE_DIR})
  if(benches)
    qrx_add_benchmark(${name}_benchmarks SOURCES ${benches} LIBS ${name}_objects ${D_TEST_LIBS})
  endif()
endfunction()

# A GoogleTest program registered with ctest, one ctest entry per test.
#   qrx_add_gtest(name SOURCES a_test.cpp ... LIBS lib ... [QT])
# QT: the program's main builds a QApplication on the offscreen platform.
# The test mains (testsupport/) set the rest of the environment: the C
# locale, a private HOME, QRX_BIN_DIR and QRX_SOURCE_DIR.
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
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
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

