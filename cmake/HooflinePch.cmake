# Precompiled standard and third-party headers. Every translation unit of ours pulls in most of
# the standard library, the JSON library and glm through the engine's core headers;
# precompiling it once per target keeps a clean build (three presets in CI) inside its time on
# a two-core machine. Only headers that never change are here, so an edit of our own headers never
# invalidates the precompiled one. HOOFLINE_PCH=OFF turns it off (for example to check that every
# file includes what it uses).
option(HOOFLINE_PCH "Precompile the standard and third-party headers" ON)

set(HOOFLINE_PCH_HEADERS
  <algorithm> <any> <array> <chrono> <cmath> <coroutine> <cstdint> <cstring> <filesystem>
  <functional> <map> <memory> <optional> <set> <span> <sstream> <string> <string_view>
  <unordered_map> <unordered_set> <utility> <variant> <vector>
  <nlohmann/json.hpp> <glm/glm.hpp> <glm/gtc/quaternion.hpp>)

function(hoofline_precompile target)
  if(NOT HOOFLINE_PCH)
    return()
  endif()
  target_precompile_headers(${target} PRIVATE ${HOOFLINE_PCH_HEADERS} ${ARGN})
endfunction()
