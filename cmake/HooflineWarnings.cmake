# Warnings for our own code; third-party headers come in as SYSTEM includes. The presets and CI
# turn them into errors (HOOFLINE_WERROR); a user's or packager's plain build with other flags or
# another compiler must still build, so a plain configure only warns.
option(HOOFLINE_WERROR "Treat warnings in our own code as errors" OFF)
add_library(hoofline_warnings INTERFACE)
target_compile_options(hoofline_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Woverloaded-virtual
  -Wno-missing-field-initializers)
if(HOOFLINE_WERROR)
  target_compile_options(hoofline_warnings INTERFACE -Werror)
endif()

# GCC 12's flow-sensitive string warnings fire on std::string moves inside the standard headers
# themselves (false positives that depend on inlining, so -O3 or a precompiled header surface new
# ones); the sanitizer preset checks real out-of-bounds accesses instead.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(hoofline_warnings INTERFACE
    -Wno-restrict -Wno-array-bounds -Wno-stringop-overflow -Wno-stringop-overread)
endif()
