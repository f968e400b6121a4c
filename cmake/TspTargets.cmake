# How every target of the suite is built: its warnings and sanitizers, and
# the headers it may include.

# GCC's undefined group leaves out float-to-integer conversions out of
# range (clang's has them); both builds name them. Division by zero in
# floating point is left out: it is defined there, an infinity.
set(TSP_UB_CHECKS undefined,float-cast-overflow)

# tsp_target_options(TARGET [VECTORS]): the warnings, and the sanitizers of
# the test or fuzz build. VECTORS: the target's vector code keeps its
# vectors inside inlined code, so GCC's notes on the vector calling
# convention do not apply to it.
function(tsp_target_options target)
  cmake_parse_arguments(ARG "VECTORS" "" "" ${ARGN})
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(ARG_VECTORS)
    target_compile_options(${target} PRIVATE -Wno-psabi)
  endif()
  if(TSP_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,${TSP_UB_CHECKS} -fno-omit-frame-pointer
                           -fno-sanitize-recover=${TSP_UB_CHECKS})
    target_link_options(${target} PRIVATE -fsanitize=address,${TSP_UB_CHECKS})
  endif()
  if(TSP_FUZZ)
    # Everything is instrumented for coverage; only the fuzz targets get
    # libFuzzer's main. The standard library is left out: its loops (a
    # matrix zeroed for each input) would count as paths of the readers
    # and, traced, cost more than the reading itself.
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link,address,${TSP_UB_CHECKS}
                           -fno-omit-frame-pointer -fno-sanitize-recover=${TSP_UB_CHECKS}
                           -fsanitize-coverage-ignorelist=${PROJECT_SOURCE_DIR}/tests/fuzz/coverage_ignore.txt)
    target_link_options(${target} PRIVATE -fsanitize=address,${TSP_UB_CHECKS})
  endif()
endfunction()

# tsp_headers(TARGET FOLDER): TARGET owns the headers of FOLDER (a folder
# at the top of the tree), included as "FOLDER/file.h" by TARGET and by
# whatever links it, and by nothing else. The include folder holds one
# link, to FOLDER alone, so a target sees the folders of what it links and
# no others: an include of a folder it does not link fails to build.
function(tsp_headers target folder)
  set(root ${CMAKE_BINARY_DIR}/include_roots/${folder})
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    target_include_directories(${target} PRIVATE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()

# tsp_check_target_options(): fails the configure where a library or
# program of the suite was added without tsp_target_options, so none is
# built without the warnings or, in the test build, the sanitizers.
function(tsp_check_target_options)
  set(folders ${PROJECT_SOURCE_DIR})
  while(folders)
    list(POP_FRONT folders folder)
    get_property(subfolders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
    list(APPEND folders ${subfolders})
    get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target ${targets})
      get_target_property(type ${target} TYPE)
      if(type MATCHES "^(STATIC_LIBRARY|EXECUTABLE)$")
        get_target_property(options ${target} COMPILE_OPTIONS)
        if(NOT "-Wall" IN_LIST options)
          message(FATAL_ERROR "${target} (${folder}) is built without tsp_target_options")
        endif()
      endif()
    endforeach()
  endwhile()
endfunction()
