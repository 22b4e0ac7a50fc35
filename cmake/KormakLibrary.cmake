# kormak_library(<target> <sources...>): the static library of one room. The headers under its
# include/ folder are what the targets that link it may include ("dos/dos_name.h"); the headers
# beside its sources are its own. A room linked PRIVATE by another stays out of reach of
# everything above that one, so an include across the layers fails to compile.
function(kormak_library target)
  add_library(${target} STATIC ${ARGN})
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/include)
    target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include)
  endif()
  target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
endfunction()

# Code that only checks or measures the program (tests/, fuzz/, bench/) includes its own
# headers by their path from the top ("tests/run/board_run.h"). No room of the program keeps a
# header there that another room could reach: theirs are under include/ folders.
add_library(kormak_check_headers INTERFACE)
target_include_directories(kormak_check_headers INTERFACE ${PROJECT_SOURCE_DIR})
