# Every program and shared library of the system carries its version as one
# marker text, which the About box reads:
#   VK_VERSION_INFO product=<a.b.c.d> file=<a.b.c.d> translation=<8 hex digits>;
# vk_version_marker(target) compiles the marker into the target itself: in a
# static library nothing would refer to it and the linker would leave it out.
set(VK_PRODUCT_VERSION "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.0.0")
configure_file(${CMAKE_CURRENT_LIST_DIR}/VersionMarker.cpp.in ${CMAKE_BINARY_DIR}/generated/VersionMarker.cpp @ONLY)

function(vk_version_marker target)
  target_sources(${target} PRIVATE ${CMAKE_BINARY_DIR}/generated/VersionMarker.cpp)
endfunction()
