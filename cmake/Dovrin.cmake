# Helpers shared by every folder's CMakeLists.txt.

set(DOVRIN_WARNINGS -Wall -Wextra)
if(DOVRIN_WERROR)
  list(APPEND DOVRIN_WARNINGS -Werror)
endif()

# dovrin_library(<target> <alias> [WIDGETS] [PUBLIC libs...] [PRIVATE libs...] [SOURCES extra...]
#                [SUBFOLDERS folders...] [TEST_LIBS libs...] [TEST_DEFINITIONS NAME=value...]
#                [XML_TESTS regex])
# One static library per folder: every .cpp of the folder is a source. Each tests/*_test.cpp
# becomes a test program linked to the library and the shared test support (a *_gui_test.cpp
# gets a QGuiApplication, the tests of a WIDGETS library a QApplication); each
# benchmarks/*_bench.cpp becomes a benchmark program beside them in the program folder, where
# it finds the schema and data files the program finds there. A sub-folder named in SUBFOLDERS is
# part of the same library, with its own tests/ and benchmarks/. TEST_LIBS are linked to every
# test and benchmark program besides the library; TEST_DEFINITIONS are compile definitions of
# each of them (the tests that read files below their source folder are told the folder so). The
# cases of each test program whose file name (without .cpp) matches XML_TESTS carry the label
# "xml": they read XML documents, and the test command runs them once more with every allocation
# a mapping of its own (MALLOC_MMAP_THRESHOLD_=1), where a read of freed memory faults.
function(dovrin_library target alias)
  cmake_parse_arguments(A "WIDGETS" "XML_TESTS" "PUBLIC;PRIVATE;SOURCES;TEST_LIBS;TEST_DEFINITIONS;SUBFOLDERS" ${ARGN})
  set(dirs ${CMAKE_CURRENT_SOURCE_DIR})
  foreach(sub IN LISTS A_SUBFOLDERS)
    list(APPEND dirs ${CMAKE_CURRENT_SOURCE_DIR}/${sub})
  endforeach()
  set(srcs)
  set(tests)
  set(benches)
  foreach(dir IN LISTS dirs)
    file(GLOB dir_srcs CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
    file(GLOB dir_tests CONFIGURE_DEPENDS ${dir}/tests/*_test.cpp)
    file(GLOB dir_benches CONFIGURE_DEPENDS ${dir}/benchmarks/*_bench.cpp)
    list(APPEND srcs ${dir_srcs})
    list(APPEND tests ${dir_tests})
    list(APPEND benches ${dir_benches})
  endforeach()
  add_library(${target} STATIC ${srcs} ${A_SOURCES})
  add_library(${alias} ALIAS ${target})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
  target_compile_options(${target} PRIVATE ${DOVRIN_WARNINGS})
  target_link_libraries(${target} PUBLIC ${A_PUBLIC} PRIVATE ${A_PRIVATE})
  if(A_WIDGETS)
    set(test_main Dovrin::WidgetTestMain)
  else()
    set(test_main Dovrin::TestMain)
  endif()
  foreach(test_src IN LISTS tests)
    get_filename_component(test_name ${test_src} NAME_WE)
    set(test_target ${target}_${test_name})
    set(this_main ${test_main})
    if(NOT A_WIDGETS AND test_name MATCHES "_gui_test$")
      set(this_main Dovrin::GuiTestMain)
    endif()
    add_executable(${test_target} ${test_src})
    set_target_properties(${test_target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${DOVRIN_PROGRAM_DIR})
    target_compile_options(${test_target} PRIVATE ${DOVRIN_WARNINGS})
    target_compile_definitions(${test_target} PRIVATE ${A_TEST_DEFINITIONS})
    target_link_libraries(${test_target} PRIVATE ${target} ${A_TEST_LIBS} ${this_main} GTest::gtest GTest::gmock)
    set(test_properties ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
    if(DEFINED A_XML_TESTS AND test_name MATCHES "${A_XML_TESTS}")
      list(APPEND test_properties LABELS xml)
    endif()
    # A test program named *_serial_test changes what every test on the test server shares (a
    # global setting of the server): ctest runs its tests with no other test beside them.
    if(test_name MATCHES "_serial_test$")
      list(APPEND test_properties RUN_SERIAL TRUE)
    endif()
    gtest_discover_tests(${test_target}
      WORKING_DIRECTORY ${DOVRIN_PROGRAM_DIR}
      PROPERTIES ${test_properties}
      DISCOVERY_TIMEOUT 60)
  endforeach()
  if(DOVRIN_BENCHMARKS)
    foreach(bench_src IN LISTS benches)
      get_filename_component(bench_name ${bench_src} NAME_WE)
      add_executable(${target}_${bench_name} ${bench_src})
      set_target_properties(${target}_${bench_name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${DOVRIN_PROGRAM_DIR})
      target_link_libraries(${target}_${bench_name} PRIVATE ${target} ${A_TEST_LIBS} benchmark::benchmark Dovrin::TestSupport)
      target_compile_definitions(${target}_${bench_name} PRIVATE ${A_TEST_DEFINITIONS})
    endforeach()
  endif()
endfunction()

# dovrin_test_child(<target> <source> LIBS libs... TESTS tests...)
# A program that tests start as a process of their own (to kill it part-way or to run several
# copies at once): built into the program folder beside the tests, linked to LIBS, and built
# before each of the TESTS (test program targets).
function(dovrin_test_child target source)
  cmake_parse_arguments(A "" "" "LIBS;TESTS" ${ARGN})
  add_executable(${target} ${source})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${DOVRIN_PROGRAM_DIR})
  target_compile_options(${target} PRIVATE ${DOVRIN_WARNINGS})
  target_link_libraries(${target} PRIVATE ${A_LIBS})
  foreach(test IN LISTS A_TESTS)
    add_dependencies(${test} ${target})
  endforeach()
endfunction()

# dovrin_mysql_client_test(<test program target> <gtest filter>)
# The cases of a test program that the filter names (its MySQL road) once more, on the MySQL
# client library of Debian 12's main suite (scripts/with_mysql_client.sh): its prepared statements
# read dates otherwise than the updated one's. Skipped where that library cannot be had outside CI.
function(dovrin_mysql_client_test target filter)
  set(name MySQLClientOfDebian12Main.${target})
  add_test(NAME ${name}
    COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/with_mysql_client.sh ${PROJECT_BINARY_DIR}/mysql-client
            $<TARGET_FILE:${target}> --gtest_filter=${filter}
    WORKING_DIRECTORY ${DOVRIN_PROGRAM_DIR})
  set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE 77 ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
