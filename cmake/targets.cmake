# Sets `result` to the sources below the given folders. A name that ends in _linux or _windows belongs to that system.
function(kelvaro_sources result)
  list(TRANSFORM ARGN APPEND /*.cpp OUTPUT_VARIABLE patterns)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${patterns})
  if(WIN32)
    list(FILTER sources EXCLUDE REGEX "_linux\\.cpp$")
  else()
    list(FILTER sources EXCLUDE REGEX "_windows\\.cpp$")
  endif()
  set(${result} ${sources} PARENT_SCOPE)
endfunction()

# Gives `target` the precompiled header cmake/pch/<header>.h, which holds other people's headers only.
function(kelvaro_precompile target header)
  target_precompile_headers(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch/${header}.h)
endfunction()

# One layer of the program: every source below the folder `name`, as the library kelvaro_<name>. The global property
# KELVARO_LAYERS lists the layers in the order they were declared.
function(kelvaro_layer name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "PCH" "USES")
  set_property(GLOBAL APPEND PROPERTY KELVARO_LAYERS ${name})
  kelvaro_sources(sources ${name})
  if(NOT sources)
    add_library(kelvaro_${name} INTERFACE)
    target_link_libraries(kelvaro_${name} INTERFACE ${arg_USES})
    return()
  endif()
  add_library(kelvaro_${name} STATIC ${sources})
  target_include_directories(kelvaro_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(kelvaro_${name} PUBLIC ${arg_USES})
  kelvaro_precompile(kelvaro_${name} ${arg_PCH})
endfunction()
