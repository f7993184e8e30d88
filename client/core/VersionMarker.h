// The version marker that every built program of the desktop carries,
// read by CFileVersionInfo. Put VK_DEFINE_VERSION_MARKER() in one source
// file of a program; VK_PRODUCT_VERSION ("a.b.c.d") comes from the build.
#pragma once

#ifndef VK_PRODUCT_VERSION
#define VK_PRODUCT_VERSION "1.0.0.0"
#endif

#define VK_DEFINE_VERSION_MARKER()                                                                   \
    extern "C" __attribute__((used, visibility("default"))) const char vk_version_marker[] =       \
        "VK_VERSION_INFO product=" VK_PRODUCT_VERSION " file=" VK_PRODUCT_VERSION " translation=040904E4;"
