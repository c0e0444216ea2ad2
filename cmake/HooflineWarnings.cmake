# Warnings are errors for our own code; third-party headers come in as SYSTEM includes.
add_library(hoofline_warnings INTERFACE)
target_compile_options(hoofline_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Woverloaded-virtual
  -Wno-missing-field-initializers -Werror)
