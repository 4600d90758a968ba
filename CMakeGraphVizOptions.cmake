# `cmake --graphviz=layers.dot --preset release`: our own libraries and programs only, the
# layering between them without the tests, benchmarks and outside libraries.
set(GRAPHVIZ_GRAPH_NAME "harrowmerefen")
set(GRAPHVIZ_EXTERNAL_LIBS FALSE)
set(GRAPHVIZ_INTERFACE_LIBS FALSE)
set(GRAPHVIZ_GENERATE_PER_TARGET FALSE)
set(GRAPHVIZ_GENERATE_DEPENDERS FALSE)
set(GRAPHVIZ_IGNORE_TARGETS "_test$" "_bench$" "_fuzz$" "^test_" "^hm_warnings$")
