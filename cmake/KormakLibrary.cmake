# kormak_library(<target> <prefix> <sources...>): a static library whose headers are included
# as "<prefix>/name.h" by exactly the targets that link it. Its folder is exposed through a link
# of its own in the build tree, never the source root, so an include across the layers fails.
function(kormak_library target prefix)
  add_library(${target} STATIC ${ARGN})
  kormak_expose_headers(${target} ${prefix} ${CMAKE_CURRENT_SOURCE_DIR})
endfunction()

# kormak_expose_headers(<target> <prefix> <folder>): "<prefix>/x.h" names <folder>/x.h for
# <target> and for whatever links it.
function(kormak_expose_headers target prefix folder)
  set(root ${PROJECT_BINARY_DIR}/include/${target})
  get_filename_component(parent ${root}/${prefix} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${folder} ${root}/${prefix} SYMBOLIC)
  target_include_directories(${target} PUBLIC ${root})
endfunction()
