# The button family: the framework's button, the library's buttons, the colour popup, and the drawing
# helpers and timers they stand on.
tavik_add_qt_widgets_test_program(controls_buttons_tests
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/ButtonTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/ButtonKorvTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/ButtonColorTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/ButtonFlatTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/ButtonDrawTest.cpp
    LIBRARIES tavik_controls tavik_qt_test_support
)
