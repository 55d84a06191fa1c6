# The button family of the control library.
target_sources(tavik_controls PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/KorvButton.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KorvButtonColorPicker.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KorvColorButton.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KorvFlatButton.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KorvFlatColorButton.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KorvFlatIButton.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KorvFlatSIButton.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KorvFlatSICButton.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KorvFlatSIRButton.cpp
)
