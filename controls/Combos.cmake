# The combo box family of the control library.
target_sources(tavik_controls PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/KorvCalcChannelTypeComboBox.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KorvChannelComboBox.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KorvChannelFlatComboBox.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KorvChannelRows.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KorvComboBox.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KorvFlatComboBox.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KorvLineStyleComboBox.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KorvLineStyleFlatComboBox.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KorvLineStyleTable.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KorvLineWidthComboBox.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KorvLineWidthFlatComboBox.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KorvLineWidthItems.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KorvModuleComboBox.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KorvProfileComboBox.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KorvRDriveComboBox.cpp
)
