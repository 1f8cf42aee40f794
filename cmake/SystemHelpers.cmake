# One library per subsystem folder: every .cpp/.h below the folder belongs to it, but
# the files named by EXCLUDE (relative to the folder, such as the program's main.cpp).
function(system_library name)
    cmake_parse_arguments(ARG "" "" "DEPS;EXCLUDE" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS
        ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    list(FILTER sources EXCLUDE REGEX "/CMakeLists.txt$")
    foreach(excluded ${ARG_EXCLUDE})
        list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${excluded})
    endforeach()
    set(cpp_sources ${sources})
    list(FILTER cpp_sources INCLUDE REGEX "\\.cpp$")
    if(NOT cpp_sources)
        # A subsystem not written yet: an empty interface library keeps the graph whole.
        add_library(sys_${name} INTERFACE)
        target_include_directories(sys_${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
        target_link_libraries(sys_${name} INTERFACE ${ARG_DEPS})
        return()
    endif()
    add_library(sys_${name} STATIC ${sources})
    target_include_directories(sys_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(sys_${name} PUBLIC ${ARG_DEPS})
    set_target_properties(sys_${name} PROPERTIES AUTOMOC ON AUTORCC ON)
endfunction()

# One test executable per test folder: every .cpp of the folder, the shared
# test main of tests/support, each case registered with ctest.
function(system_tests name)
    cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS
        ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    add_executable(test_${name} ${sources})
    target_link_libraries(test_${name} PRIVATE sys_testsupport ${ARG_LIBS})
    set_target_properties(test_${name} PROPERTIES AUTOMOC ON)
    add_dependencies(test_${name} dist)
    gtest_discover_tests(test_${name}
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;SYSTEM_DIST_DIR=${DIST_DIR};SYSTEM_SOURCE_DIR=${PROJECT_SOURCE_DIR}" TIMEOUT 300)
endfunction()
