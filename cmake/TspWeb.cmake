# The web page's build: Emscripten's toolchain (emcmake, scripts/web.sh).
# Each program becomes an ES module (NAME.js) and its NAME.wasm, loaded by
# web/runtime/tsp_runtime.js into a page.

# The tests and benchmarks run natively; a page runs the programs alone.
set(TSP_TESTS OFF CACHE BOOL "" FORCE)
set(TSP_BENCH OFF CACHE BOOL "" FORCE)

# The kernels' vectors as WebAssembly's 128-bit SIMD. Exceptions are
# Emscripten's JavaScript-based ones: the native-wasm form cannot be
# combined with ASYNCIFY in this Emscripten (its pass rejects the try
# blocks of every function a wait unwinds through).
add_compile_options(-msimd128 -fexceptions)
add_link_options(-fexceptions)

# One thread: the programs run on the page's main thread, so there is no
# thread library to link.
add_library(Threads::Threads INTERFACE IMPORTED)

# ASYNCIFY lets a wait (a key, a pause) return to the page's event loop and
# resume where it was; its stack keeps the frames of the deepest search
# that yields (bbtsp's recursion). The shared folder is IDBFS, mounted by
# the runtime.
set(TSP_WEB_LINK_OPTIONS
  -sASYNCIFY=1
  -sASYNCIFY_STACK_SIZE=1048576
  -sMODULARIZE=1
  -sEXPORT_ES6=1
  -sENVIRONMENT=web
  -sEXIT_RUNTIME=1
  -sALLOW_MEMORY_GROWTH=1
  -sFORCE_FILESYSTEM=1
  -sEXPORTED_RUNTIME_METHODS=FS,IDBFS,TTY,callMain
  -sINVOKE_RUN=0
  -lidbfs.js
)
string(JOIN " " TSP_WEB_LINK_FLAGS ${TSP_WEB_LINK_OPTIONS})
set(CMAKE_EXE_LINKER_FLAGS "${CMAKE_EXE_LINKER_FLAGS} ${TSP_WEB_LINK_FLAGS}")
set(CMAKE_EXECUTABLE_SUFFIX ".js")
