# The simulator as a library for tests, and the command unitsim for people.
add_library(unitsim_lib STATIC
    ${CMAKE_CURRENT_LIST_DIR}/CentralUnitSim.cpp ${CMAKE_CURRENT_LIST_DIR}/CentralUnitSim.h
    ${CMAKE_CURRENT_LIST_DIR}/DelegateAutopilot.cpp ${CMAKE_CURRENT_LIST_DIR}/DelegateAutopilot.h)
target_include_directories(unitsim_lib PUBLIC ${PROJECT_SOURCE_DIR}/tools)
target_link_libraries(unitsim_lib PUBLIC Qt6::Core)
set_target_properties(unitsim_lib PROPERTIES AUTOMOC ON)

add_executable(unitsim ${CMAKE_CURRENT_LIST_DIR}/unitsim_main.cpp)
target_link_libraries(unitsim PRIVATE unitsim_lib sys_platform)
