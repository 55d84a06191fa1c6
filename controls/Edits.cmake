# Edits, spin buttons, the hyperlink and the menu base.
target_sources(tavik_controls PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/KorvEdit.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KorvFlatBorder.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KorvFlatEdit.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KorvFlatFREdit.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KorvFlatFREditWithSpin.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KorvFlatSpinButtonCtrl.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KorvFREdit.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KorvFREditWithSpin.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KorvHyperLink.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KorvNumericInput.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KorvREdit.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KorvSIEdit.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KorvSpinButtonCtrl.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KorvUIEdit.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KorvUIEditWithSpin.cpp
)
