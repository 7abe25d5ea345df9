#pragma once

// libbarvek.so is built with hidden visibility; only what the host uses is exported.
#if defined(BARVEK_BUILDING_LIBRARY)
#define BARVEK_EXPORT __attribute__((visibility("default")))
#else
#define BARVEK_EXPORT
#endif
