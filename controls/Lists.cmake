# The list family: list boxes and list controls of the library.
target_sources(tavik_controls PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/KorvACVListCtrl.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KorvBCVListCtrl.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KorvCLListBox.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KorvChannelGroups.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KorvChannelListBox.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KorvColorMark.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KorvListBox.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KorvListCtrl.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KorvValueRows.cpp
)
