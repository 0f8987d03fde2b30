# The folder graph of src/: which folders a folder's files may include from
# ("folder/File.h"). src/CMakeLists.txt declares it once with merxa_folder();
# merxa_check_folder_graph() makes every build check it: an include the
# graph does not allow, a folder it does not name, or a cycle in it fails the
# build with the file and the include. The check is CheckFolderGraph.cmake.

# merxa_folder(<folder> [USES <folder>...]): a folder of src/ and the folders
# it may include from.
function(merxa_folder name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "USES")
  list(JOIN arg_USES " " uses)
  set_property(GLOBAL APPEND PROPERTY MERXA_FOLDER_LINES "${name}:${uses}")
endfunction()

# merxa_allow_until_moved(<file> <folder> <why>): one file of src/ may still
# include from a folder the graph does not allow, until the move that ends
# it lands. A stale entry is reported, not failed.
function(merxa_allow_until_moved file folder why)
  set_property(GLOBAL APPEND PROPERTY MERXA_FOLDER_EXCEPTIONS "${file}:${folder}")
endfunction()

# Writes the declared graph into the build tree and checks the includes of
# src/ against it before anything of the given targets is compiled, again
# whenever a source file changes.
function(merxa_check_folder_graph)
  get_property(lines GLOBAL PROPERTY MERXA_FOLDER_LINES)
  get_property(exceptions GLOBAL PROPERTY MERXA_FOLDER_EXCEPTIONS)
  set(graph_file ${CMAKE_BINARY_DIR}/folder_graph.txt)
  string(REPLACE ";" "\n" graph_text "${lines}")
  string(REPLACE ";" "\n" exception_text "${exceptions}")
  file(CONFIGURE OUTPUT ${graph_file} CONTENT "[graph]\n${graph_text}\n[until moved]\n${exception_text}\n")

  set(script ${PROJECT_SOURCE_DIR}/cmake/CheckFolderGraph.cmake)
  set(src ${PROJECT_SOURCE_DIR}/src)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${src}/*.h ${src}/*.cpp)
  set(stamp ${CMAKE_BINARY_DIR}/folder_graph.checked)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${src} -DGRAPH=${graph_file} -DSTAMP=${stamp} -P ${script}
    DEPENDS ${script} ${graph_file} ${sources}
    COMMENT "Checking the includes of src/ against the folder graph"
    VERBATIM)
  add_custom_target(merxa_folder_graph DEPENDS ${stamp})
  foreach(target ${ARGN})
    add_dependencies(${target} merxa_folder_graph)
  endforeach()
endfunction()

# The same check as a test (folder_graph), registered where the tests are.
function(merxa_add_folder_graph_test)
  add_test(NAME folder_graph
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR}/src -DGRAPH=${CMAKE_BINARY_DIR}/folder_graph.txt
            -P ${PROJECT_SOURCE_DIR}/cmake/CheckFolderGraph.cmake)
endfunction()
