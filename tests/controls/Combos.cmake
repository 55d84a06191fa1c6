tavik_add_qt_widgets_test_program(controls_combos_tests
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/ComboBoxTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/ComboChannelTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/ComboDrawingTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/ComboValueListsTest.cpp
    LIBRARIES tavik_controls tavik_qt_test_support
)
