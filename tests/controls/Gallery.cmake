# The control gallery: one control of each library family bound to one dialog template.
tavik_add_qt_widgets_test_program(controls_gallery_tests
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/GalleryDialog.cpp
        ${CMAKE_CURRENT_LIST_DIR}/GalleryDialogTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/GalleryTemplate.cpp
        ${CMAKE_CURRENT_LIST_DIR}/GalleryTemplateTest.cpp
    LIBRARIES tavik_controls tavik_qt_test_support
)
