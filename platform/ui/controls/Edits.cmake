# The edit, spin button, static and menu classes, and the hook that opens addresses.
target_sources(tavik_platform_ui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/Edit.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Menu.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SpinButtonCtrl.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Static.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../UrlOpener.cpp
)
