# The list box and the list control, with the virtual-key codes of the keys a control sees.
target_sources(tavik_platform_ui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/ControlKey.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ListBox.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ListCtrl.cpp
)
