# The framework's combo box, in tavik_platform_ui.
target_sources(tavik_platform_ui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/ComboBox.cpp
)
