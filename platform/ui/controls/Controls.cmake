# The framework's control classes and what they share, in tavik_platform_ui.
target_sources(tavik_platform_ui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/OwnerDrawDC.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ToolTipCtrl.cpp
)
