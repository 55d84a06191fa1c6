# Dialogs built from dialog templates, their data exchange, and property sheets, in tavik_platform_ui.
target_sources(tavik_platform_ui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/DataExchange.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Dialog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DialogBuilder.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DialogItemFactory.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DialogTemplate.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PropertyPage.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PropertySheet.cpp
)
