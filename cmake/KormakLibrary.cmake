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
  # A tree configured before may hold a link where this prefix now needs a folder ("tests" once
  # named all of tests/, now "tests/support"): remove such a link, or the new one would be made
  # through it, inside the sources.
  string(REPLACE "/" ";" parts ${prefix})
  list(POP_BACK parts)
  set(folder_path ${root})
  foreach(part ${parts})
    set(folder_path ${folder_path}/${part})
    if(IS_SYMLINK ${folder_path})
      file(REMOVE ${folder_path})
    endif()
  endforeach()
  get_filename_component(parent ${root}/${prefix} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${folder} ${root}/${prefix} SYMBOLIC)
  target_include_directories(${target} PUBLIC ${root})
endfunction()
