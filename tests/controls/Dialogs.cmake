# Dialogs built from templates, their data exchange, and property sheets.
tavik_add_qt_widgets_test_program(controls_dialogs_tests
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/DialogBuilderTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/DialogDataExchangeTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/DialogTemplateTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/DialogTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/PropertySheetTest.cpp
    LIBRARIES tavik_qt_test_support
)
