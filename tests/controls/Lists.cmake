tavik_add_qt_widgets_test_program(controls_lists_tests
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/ListBoxTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/ListChannelBoxTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/ListCLBoxTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/ListCtrlTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/ListValueTest.cpp
    LIBRARIES tavik_controls tavik_qt_test_support
)
