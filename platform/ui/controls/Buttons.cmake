# The framework's button and the colour popup, and what they draw with.
target_sources(tavik_platform_ui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/Button.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ColorPopup.cpp
)
# The program's icons by resource id: Qt-free, beside the icon picture.
target_sources(tavik_platform_core PRIVATE ${PROJECT_SOURCE_DIR}/platform/core/IconResources.cpp)
