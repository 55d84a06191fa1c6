tavik_add_qt_widgets_test_program(controls_edits_tests
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/EditFilterTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/EditTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/EditFlatBorderTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/SpinButtonTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/HyperLinkTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/MenuTest.cpp
    LIBRARIES tavik_controls tavik_qt_test_support
)
