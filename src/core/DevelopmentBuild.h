// Whether this is a development build: developer switches and dummy ads exist only there.
#pragma once

#ifdef NDEBUG
inline constexpr bool kDevelopmentBuild = false;
#else
inline constexpr bool kDevelopmentBuild = true;
#endif
