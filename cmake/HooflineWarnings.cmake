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
