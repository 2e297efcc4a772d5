# The web build's settings: every executable runs under node on the host's files, except
# those marked VDX_BROWSER, which make the page.
# WebAssembly SIMD (every current browser and node have it) for the evaluator's blocks.
add_compile_options(-include ${CMAKE_CURRENT_LIST_DIR}/std_compat.h -msimd128)
set(VDX_NODE_LINK_OPTIONS -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1
    -sTOTAL_STACK=8388608 "SHELL:--extern-pre-js ${CMAKE_CURRENT_LIST_DIR}/shebang.js"
    "SHELL:--pre-js ${CMAKE_CURRENT_LIST_DIR}/node_environment.js")
add_link_options("$<$<NOT:$<BOOL:$<TARGET_PROPERTY:VDX_BROWSER>>>:${VDX_NODE_LINK_OPTIONS}>")
# Scripts and tests start the node programs like native ones.
list(APPEND CMAKE_CXX_LINK_EXECUTABLE "chmod +x <TARGET>")
add_library(vdx_node_pid OBJECT ${CMAKE_CURRENT_LIST_DIR}/node_pid.cpp)
link_libraries("$<$<NOT:$<BOOL:$<TARGET_PROPERTY:VDX_BROWSER>>>:vdx_node_pid>")
