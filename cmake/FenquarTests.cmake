# A GoogleTest suite as CTest tests. Natively each test case is a CTest test of
# A sanitized suite on a loaded machine can take more than the default 5 s to list its cases.
# its own; in a cross build (Windows, run under Wine) the suite is one test,
# since every Wine start costs a second and discovery would start one per case.
include(GoogleTest)
function(fenquar_gtest target)
    cmake_parse_arguments(arg "" "" "PROPERTIES" ${ARGN})
    if(CMAKE_CROSSCOMPILING)
        add_test(NAME ${target} COMMAND ${target})
        if(arg_PROPERTIES)
            set_tests_properties(${target} PROPERTIES ${arg_PROPERTIES})
        endif()
        set_property(TEST ${target} APPEND PROPERTY LABELS windows)
    elseif(arg_PROPERTIES)
        gtest_discover_tests(${target} DISCOVERY_TIMEOUT 120 PROPERTIES ${arg_PROPERTIES})
    else()
        gtest_discover_tests(${target} DISCOVERY_TIMEOUT 120)
    endif()
endfunction()
